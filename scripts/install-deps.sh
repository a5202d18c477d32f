#!/usr/bin/env bash
# Installs from Debian's packages whatever the build, the tests and the benchmarks need; does nothing when all is there.
# With the argument "fuzz" it also installs the compiler of the fuzz targets.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libboost-dev        # dynamic_bitset (header-only)
  libgtest-dev        # unit tests
  libbenchmark-dev    # benchmarks
  libcli11-dev        # command-line parsing of the tool
  nlohmann-json3-dev  # JSON output of the tool
  libqhull-dev        # convex hulls: the independent volume of --check, the tests' facet oracle
  qhull-bin           # qconvex, the tool benchmark's reference for the hull case
  help2man            # the tool's man page, made from its --help
  python3-dev pybind11-dev python3-numpy  # the Python module
  python3-pytest python3-scipy            # the Python module's tests (scipy's hull is their independent volume)
  python3-setuptools python3-wheel python3-pip python3-venv  # pip install . (setuptools builds the package)
  python3-pandas python3-matplotlib       # DataFrames and zregion.plot, both optional, and their tests
  python3-distributed                     # the test and README example of the module on a Dask cluster
  r-base-dev r-cran-rcpp                  # the R package
  r-cran-rgl                              # the R package's 3-d plot (suggested), which R CMD check wants present
  r-cran-testthat r-cran-jsonlite         # the R package's tests (jsonlite reads the tool's JSON)
  libcairo2-dev       # the tool's PNG and PDF pictures
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-dev)  # libFuzzer and the sanitizers of the fuzz targets (make fuzz)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
