#!/usr/bin/env bash
# Builds the R source package from its own sources and checks it: stages it
# (scripts/stage-r-package.sh), R CMD build, R CMD INSTALL of the tarball
# into a fresh library, and R CMD check --no-manual of the tarball. It
# compiles the computation twice, a few minutes on four cores, so it is not
# part of make test. The tarball is left in build/R-source/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/R-source"
rm -rf "$out"
mkdir -p "$out/library"
bash "$root/scripts/stage-r-package.sh" "$out/stage" > /dev/null
cd "$out"
R CMD build --no-build-vignettes stage/zregion
tarball=$(ls zregion_*.tar.gz)
export MAKEFLAGS="${MAKEFLAGS:--j4}"
R CMD INSTALL --library="$out/library" "$tarball"
R_LIBS="$out/library" Rscript -e 'library(zregion); print(trimmed_region(trees, 0.3))'
_R_CHECK_FORCE_SUGGESTS_=false R CMD check --no-manual "$tarball"
# Every note is listed in the log; an error or a warning fails the check.
if grep -E '^Status: .*(ERROR|WARNING)' zregion.Rcheck/00check.log; then exit 1; fi
echo "R source package: $out/$tarball"
