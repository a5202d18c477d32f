#!/usr/bin/env bash
# Times the batch library's series of 120 data files with this build and,
# when given, an older one on the same files, and says whether every result
# file is the same byte for byte.
# Usage: scripts/bench-batch.sh [build dir] [older build dir] [alpha]
set -euo pipefail

build=$(realpath "${1:-build}")
older=${2:+$(realpath "$2")}
alpha=${3:-0.3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the wall-clock seconds of one series run in directory $2 by build $1.
series() {
    mkdir -p "$2"
    cp "$work"/data/Cloud_*.dat "$2"/
    local start now
    start=$(date +%s%N)
    (cd "$2" && timeout 1200 "$1/zregion-host" "$1/libzregion-batch.so" >/dev/null 2>&1)
    now=$(date +%s%N)
    awk -v a="$start" -v b="$now" 'BEGIN { printf "%.2f", (b - a) / 1e9 }'
}

"$build/zregion-batchdata" "$work/data" "$alpha" >/dev/null
files=$(ls "$work"/data/Cloud_*.dat | wc -l)
this=$(series "$build" "$work/this")
echo "| series | files | this build, s | older build, s | speed-up | result files |"
echo "|---|---|---|---|---|---|"
if [[ -n "$older" ]]; then
    old=$(series "$older" "$work/older")
    same=0 differ=0
    for f in "$work"/this/Trimmed_region_*.dat; do
        if cmp -s "$f" "$work/older/$(basename "$f")"; then same=$((same + 1)); else differ=$((differ + 1)); fi
    done
    speedup=$(awk -v a="$old" -v b="$this" 'BEGIN { printf "%.1fx", a / b }')
    echo "| alpha $alpha | $files | $this | $old | $speedup | $same the same, $differ different |"
else
    echo "| alpha $alpha | $files | $this | - | - | - |"
fi
