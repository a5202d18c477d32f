#!/usr/bin/env bash
# Draws the pictures in docs/ from the tables beside them; run from the repository after `make build`.
set -euo pipefail
cd "$(dirname "$0")"
zregion=../build/zregion
regions=$(mktemp -d)
trap 'rm -rf "$regions"' EXIT

"$zregion" -a 0.1,0.25,0.5 -o "$regions/r2.dat" --plot body-2d.svg body-2d.csv
"$zregion" -a 0.1,0.25,0.5 -o "$regions/r3.dat" --plot body-3d.png body-3d.csv
# Lengths to one decimal repeat, so the joggle breaks their ties.
"$zregion" -a 0.05,0.1,0.15 --joggle -o "$regions/r4.dat" --plot flowers-4d.png flowers-4d.csv
