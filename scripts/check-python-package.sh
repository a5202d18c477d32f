#!/usr/bin/env bash
# Installs the Python package with pip, offline, from this repository into a
# scratch directory, and computes a region with it from another directory:
# the wheel must hold everything. About half a minute on four cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$root"
/usr/bin/python3 -m pip install --quiet --no-build-isolation --no-index --target "$scratch/site" .
cd "$scratch"
PYTHONPATH="$scratch/site" /usr/bin/python3 - <<'PY'
import numpy as np
import zregion
assert zregion.__file__.startswith(__import__("os").getcwd()), zregion.__file__
r = zregion.region(np.random.default_rng(1).normal(size=(50, 3)), 0.3)
print("installed", zregion.__version__, "from", zregion.__file__)
print(r)
PY
