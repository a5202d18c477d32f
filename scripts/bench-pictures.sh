#!/usr/bin/env bash
# Times the pictures of the docs/ tables: the picture alone (no -o), the
# picture beside the region files, and an older build of the tool when one is
# given (which computes the d-dimensional regions for any picture). Best of
# three runs, wall-clock seconds.
# Usage: scripts/bench-pictures.sh [path/to/zregion] [path/to/older/zregion]
set -euo pipefail

tool=$(realpath "${1:-build/zregion}")
older=${2:+$(realpath "$2")}
docs=$(cd "$(dirname "$0")/../docs" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bestOfThree() {
    local best="" start now s
    for _ in 1 2 3; do
        start=$(date +%s%N)
        (cd "$work" && "$@" >/dev/null 2>&1) || { echo "failed"; return; }
        now=$(date +%s%N)
        s=$(awk -v a="$start" -v b="$now" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
        best=$(awk -v a="$best" -v b="$s" 'BEGIN { print (a == "" || b < a) ? b : a }')
    done
    echo "$best"
}

# name|table|options
cases=(
  "150 x 4 pairs, three alphas|flowers-4d.csv|-a 0.05,0.1,0.15 --joggle"
  "80 x 3 solid, three alphas|body-3d.csv|-a 0.1,0.25,0.5"
  "60 x 2 plane, three alphas|body-2d.csv|-a 0.1,0.25,0.5"
)

printf "| picture | this, picture alone: s | this, with -o: s | older, with -o: s |\n|---|---|---|---|\n"
for c in "${cases[@]}"; do
    IFS='|' read -r name table options <<<"$c"
    # shellcheck disable=SC2086
    alone=$(bestOfThree "$tool" -q $options --plot p.png "$docs/$table")
    # shellcheck disable=SC2086
    both=$(bestOfThree "$tool" -q $options -o r.dat --plot p.png "$docs/$table")
    old="-"
    # shellcheck disable=SC2086
    [[ -n "$older" ]] && old=$(bestOfThree "$older" -q $options -o r.dat --plot p.png "$docs/$table")
    printf "| %s | %s | %s | %s |\n" "$name" "$alone" "$both" "$old"
done
