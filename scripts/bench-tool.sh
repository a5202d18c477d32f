#!/usr/bin/env bash
# Times the zregion tool on large generated data sets and prints a table:
# facets, seconds and peak memory, on one thread and on every core, beside
# a second build of the tool (an older commit) when one is given, and qhull's
# qconvex for the hull cases (n * alpha < 1).
# Usage: scripts/bench-tool.sh [path/to/zregion] [path/to/older/zregion] [case-filter]
# Every run is limited to 600 s and to MEMORY_LIMIT bytes of address space
# (default 6.5 GB, below the 7 GB at which a shared machine may end a process).
set -euo pipefail

tool=${1:-build/zregion}
older=${2:-}
filter=${3:-.}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cores=$(nproc)
memoryLimit=${MEMORY_LIMIT:-6500000000}

# Data from fixed seeds: Gaussian clouds, a one-decimal table of 150 rows
# and 4 columns in three groups, and uniform points in a cube or on a sphere.
python3 - "$work" <<'PY'
import math, random, sys
out = sys.argv[1]
def write(name, alpha, points, fmt="%.9g"):
    with open(f"{out}/{name}.dat", "w") as f:
        f.write(f"{alpha} {len(points[0])} {len(points)}\n")
        for p in points: f.write(" ".join(fmt % c for c in p) + "\n")
def gauss(d, n, seed):
    r = random.Random(seed)
    return [[r.gauss(0, 1) for _ in range(d)] for _ in range(n)]
for d, n in [(3, 500), (3, 1000), (4, 100), (5, 50)]:
    write(f"gauss_d{d}_n{n}", 0.5, gauss(d, n, d * 1000 + n))
r = random.Random(150)
groups = [((5.0, 3.4, 1.5, 0.25), (0.35, 0.38, 0.17, 0.1)), ((5.9, 2.8, 4.3, 1.3), (0.5, 0.3, 0.47, 0.2)),
          ((6.6, 3.0, 5.6, 2.0), (0.63, 0.32, 0.55, 0.27))]
write("table_150x4", 0.5, [[max(0.1, r.gauss(m, s)) for m, s in zip(*g)] for g in groups for _ in range(50)], "%.1f")
for d, shape in [(3, "cube"), (3, "sphere"), (4, "sphere"), (5, "cube")]:
    r = random.Random(d * 7 + len(shape))
    pts = []
    for _ in range(1000):
        if shape == "cube":
            pts.append([r.uniform(-1, 1) for _ in range(d)])
        else:
            z = [r.gauss(0, 1) for _ in range(d)]
            s = math.sqrt(sum(c * c for c in z))
            pts.append([c / s for c in z])
    write(f"hull_{shape}_d{d}", 0.0005, pts)
    with open(f"{out}/hull_{shape}_d{d}.qh", "w") as f:
        f.write(f"{d}\n{len(pts)}\n" + "\n".join(" ".join("%.9g" % c for c in p) for p in pts) + "\n")
PY

# name|data file|tool options
cases=(
  "d3 n500 alpha 0.5|gauss_d3_n500|"
  "d3 n1000 alpha 0.5 (--joggle)|gauss_d3_n1000|--joggle"
  "d4 n100 alpha 0.5|gauss_d4_n100|"
  "d5 n50 alpha 0.5|gauss_d5_n50|"
  "150 x 4 one decimal, --joggle, JSON|table_150x4|--joggle --format json"
  "hull d3 cube n1000|hull_cube_d3|"
  "hull d3 sphere n1000|hull_sphere_d3|"
  "hull d4 sphere n1000|hull_sphere_d4|"
  "hull d5 cube n1000|hull_cube_d5|"
)

# Wall-clock seconds since a start taken with "date +%s%N", to the millisecond.
secondsSince() {
    local now
    now=$(date +%s%N)
    awk -v a="$1" -v b="$now" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'
}

# Prints "seconds peakMB facets" of one run, or "- - failed" (a run over the
# address-space limit, the time limit, or one that the machine's watchdog ended).
measure() {
    local out=$work/out start s
    rm -f "$out"
    start=$(date +%s%N)
    if /usr/bin/time -f "%M" -o "$work/time" timeout 600 prlimit --as="$memoryLimit" -- "$@" -q -o "$out" >/dev/null 2>&1; then
        s=$(secondsSince "$start")
        local facets
        if head -c 1 "$out" | grep -q '{'; then facets=$(grep -c '"normal"' "$out"); else facets=$(head -1 "$out" | tr -dc '0-9'); fi
        printf "%s %d %s" "$s" $(($(tail -1 "$work/time") / 1024)) "$facets"
    else
        printf -- "- - failed"
    fi
}

# The best of five runs of a command, started directly: a hull of 1000
# points takes milliseconds, so qconvex and the tool are timed the same way,
# without the wrappers that measure() puts around a run.
bestOfFive() {
    local best="" start s
    for _ in 1 2 3 4 5; do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || { echo "-"; return; }
        s=$(secondsSince "$start")
        best=$(awk -v a="$best" -v b="$s" 'BEGIN { print (a == "" || b < a) ? b : a }')
    done
    echo "$best"
}

qconvexTime() { bestOfFive sh -c 'exec qconvex Qt s <"$1"' qconvex "$1"; }

# The older build's time over this one's gives the speed-ups.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.1fx", a / b; else print "-" }'; }

if [[ -n "$older" ]]; then
    printf "| case | facets | older: s (peak MB) | this, 1 thread: s | this, %d threads: s | speed-up (1 / %d) | peak MB (1 / %d) | bytes per facet | qconvex s |\n" \
        "$cores" "$cores" "$cores"
    printf "|---|---|---|---|---|---|---|---|---|\n"
else
    printf "| case | facets | this, 1 thread: s | this, %d threads: s | peak MB (1 / %d) | bytes per facet | qconvex s |\n" "$cores" "$cores"
    printf "|---|---|---|---|---|---|---|\n"
fi
for c in "${cases[@]}"; do
    IFS='|' read -r name file options <<<"$c"
    [[ "$name" =~ $filter ]] || continue
    data=$work/$file.dat
    # shellcheck disable=SC2086
    read -r s1 m1 facets <<<"$(measure "$tool" --threads 1 $options "$data")"
    # shellcheck disable=SC2086
    read -r sn mn _ <<<"$(measure "$tool" --threads "$cores" $options "$data")"
    perFacet=$(awk -v m="$m1" -v f="$facets" 'BEGIN { if (f + 0 > 0 && m + 0 > 0) printf "%d", m * 1048576 / f; else print "-" }')
    q="-"
    if [[ "$file" == hull_* ]]; then
        q="$(qconvexTime "$work/$file.qh")"
        # shellcheck disable=SC2086
        s1="$(bestOfFive "$tool" --threads 1 $options -q -o "$work/out" "$data")"
        # shellcheck disable=SC2086
        sn="$(bestOfFive "$tool" --threads "$cores" $options -q -o "$work/out" "$data")"
    fi
    if [[ -n "$older" ]]; then
        # shellcheck disable=SC2086
        read -r so mo _ <<<"$(measure "$older" $options "$data")"
        # shellcheck disable=SC2086
        [[ "$file" == hull_* ]] && so="$(bestOfFive "$older" $options -q -o "$work/out" "$data")"
        printf "| %s | %s | %s (%s) | %s | %s | %s / %s | %s / %s | %s | %s |\n" "$name" "$facets" "$so" "$mo" "$s1" "$sn" \
            "$(ratio "$so" "$s1")" "$(ratio "$so" "$sn")" "$m1" "$mn" "$perFacet" "$q"
    else
        printf "| %s | %s | %s | %s | %s / %s | %s | %s |\n" "$name" "$facets" "$s1" "$sn" "$m1" "$mn" "$perFacet" "$q"
    fi
done
