#!/usr/bin/env bash
# Times the zregion tool on large generated data sets and prints a table:
# facets, seconds and peak memory, on one thread and on every core, beside
# a second build of the tool (an older commit) when one is given, and qhull's
# qconvex for the hull cases (n * alpha < 1).
# Usage: scripts/bench-tool.sh [path/to/zregion] [path/to/older/zregion] [case-filter]
# Every run is limited to 12 GB of address space and 600 s.
set -euo pipefail

tool=${1:-build/zregion}
older=${2:-}
filter=${3:-.}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cores=$(nproc)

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

# Prints "seconds peakMB facets" of one run, or "- - failed".
measure() {
    local out=$work/out
    rm -f "$out"
    if /usr/bin/time -f "%e %M" -o "$work/time" timeout 600 prlimit --as=12000000000 -- "$@" -q -o "$out" >/dev/null 2>&1; then
        local facets
        if head -c 1 "$out" | grep -q '{'; then facets=$(grep -c '"normal"' "$out"); else facets=$(head -1 "$out" | tr -dc '0-9'); fi
        read -r s kb <"$work/time"
        printf "%s %d %s" "$s" $((kb / 1024)) "$facets"
    else
        printf -- "- - failed"
    fi
}

qconvexTime() {
    /usr/bin/time -f "%e" -o "$work/qtime" qconvex Qt s <"$1" >/dev/null 2>&1 && cat "$work/qtime" || echo "-"
}

printf "| case | facets | %s | this, 1 thread | this, %d threads | peak MB (1 / %d) | qconvex |\n" \
    "${older:+older, s (peak MB)}" "$cores" "$cores"
printf "|---|---|%s---|---|---|---|\n" "${older:+---|}"
for c in "${cases[@]}"; do
    IFS='|' read -r name file options <<<"$c"
    [[ "$name" =~ $filter ]] || continue
    data=$work/$file.dat
    # shellcheck disable=SC2086
    read -r s1 m1 facets <<<"$(measure "$tool" --threads 1 $options "$data")"
    # shellcheck disable=SC2086
    read -r sn mn _ <<<"$(measure "$tool" --threads "$cores" $options "$data")"
    oldCell=""
    if [[ -n "$older" ]]; then
        # shellcheck disable=SC2086
        read -r so mo _ <<<"$(measure "$older" $options "$data")"
        oldCell="$so s ($mo) | "
    fi
    q="-"
    [[ "$file" == hull_* ]] && q="$(qconvexTime "$work/$file.qh") s"
    printf "| %s | %s | %s%s s | %s s | %s / %s | %s |\n" "$name" "$facets" "$oldCell" "$s1" "$sn" "$m1" "$mn" "$q"
done
