#!/usr/bin/env bash
# Peak memory and time of the tool beside an older build, for the outputs that
# stream their facets: dat text at d3 n1000 and n3000 (bytes of peak memory per
# facet), --summary of the same levels, and JSON against dat at d5 n50.
# Usage: bench/stream-memory.sh NEW_ZREGION OLD_ZREGION [THREADS] [case-filter]
# Every run is limited to MEMORY_LIMIT bytes of address space (default 6.5 GB)
# and 900 s; a run over either prints "failed".
set -euo pipefail

new=$1
old=$2
threads=${3:-4}
filter=${4:-.}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
memoryLimit=${MEMORY_LIMIT:-6500000000}

python3 - "$work" <<'PY'
import random, sys
out = sys.argv[1]
for d, n in [(3, 1000), (3, 3000), (5, 50)]:
    r = random.Random(d * 1000 + n)
    with open(f"{out}/gauss_d{d}_n{n}.dat", "w") as f:
        f.write(f"0.5 {d} {n}\n")
        for _ in range(n):
            f.write(" ".join("%.9g" % r.gauss(0, 1) for _ in range(d)) + "\n")
PY

# Prints "seconds peakMB" of one run, or "failed".
measure() {
    local start end
    start=$(date +%s%N)
    if /usr/bin/time -f "%M" -o "$work/time" timeout 900 prlimit --as="$memoryLimit" -- "$@" >/dev/null 2>&1; then
        end=$(date +%s%N)
        awk -v a="$start" -v b="$end" -v kb="$(tail -1 "$work/time")" 'BEGIN { printf "%.2f s %.0f MB", (b - a) / 1e9, kb / 1024 }'
    else
        echo "failed"
    fi
}

# The region's facets, from the dat title line.
facetsOf() { head -1 "$1" | sed -E "s/.*\(([0-9]+) facets.*/\1/"; }

peakBytes() { tail -1 "$work/time" | awk '{ print $1 * 1024 }'; }

row() {
    local name=$1
    shift
    echo "$name" | grep -qE "$filter" || return 0
    printf "%-34s" "$name"
    for build in "$old" "$new"; do
        printf "  %s: %-22s" "$([ "$build" = "$old" ] && echo old || echo new)" "$(measure "$build" "$@")"
    done
    echo
}

# dat at d3: time, peak memory and peak memory per facet of each build.
datRow() {
    local data=$1
    echo "dat $data" | grep -qE "$filter" || return 0
    printf "%-34s" "dat $data (threads $threads)"
    for build in "$old" "$new"; do
        rm -f "$work/out.dat"
        local m
        m=$(measure "$build" -q --threads "$threads" -o "$work/out.dat" "$work/$data.dat")
        if [ "$m" = failed ]; then
            printf "  %s: %-34s" "$([ "$build" = "$old" ] && echo old || echo new)" failed
        else
            local facets
            facets=$(facetsOf "$work/out.dat")
            printf "  %s: %s, %s facets, %.0f B/facet" "$([ "$build" = "$old" ] && echo old || echo new)" "$m" \
                "$facets" "$(awk -v b="$(peakBytes)" -v f="$facets" 'BEGIN { print b / f }')"
        fi
    done
    echo
}

echo "threads $threads, cores $(nproc), memory limit $memoryLimit B"
datRow gauss_d3_n1000
echo "summary gauss_d3_n1000" | grep -qE "$filter" &&
    printf "%-34s  new: %s\n" "summary gauss_d3_n1000" \
        "$(measure "$new" -q --threads "$threads" --summary -o "$work/s.csv" "$work/gauss_d3_n1000.dat")"
row "json d5 n50" -q --threads "$threads" --format json -o "$work/out.json" "$work/gauss_d5_n50.dat"
row "dat d5 n50" -q --threads "$threads" -o "$work/out.dat" "$work/gauss_d5_n50.dat"
datRow gauss_d3_n3000
echo "summary gauss_d3_n3000" | grep -qE "$filter" &&
    printf "%-34s  new: %s\n" "summary gauss_d3_n3000" \
        "$(measure "$new" -q --threads "$threads" --summary -o "$work/s.csv" "$work/gauss_d3_n3000.dat")"
exit 0
