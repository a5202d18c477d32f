#!/usr/bin/env bash
# Draws the pictures in docs/ from the tables beside them; run from the repository after `make build`
# (ZREGION names another build of the tool). A picture alone writes no region file.
set -euo pipefail
zregion=$(realpath "${ZREGION:-build/zregion}")
cd "$(dirname "$0")"

"$zregion" -a 0.1,0.25,0.5 --plot body-2d.svg body-2d.csv
"$zregion" -a 0.1,0.25,0.5 --plot body-3d.png body-3d.csv
# Lengths to one decimal repeat, so the joggle breaks their ties.
"$zregion" -a 0.05,0.1,0.15 --joggle --plot flowers-4d.png flowers-4d.csv
