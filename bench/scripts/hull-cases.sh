#!/usr/bin/env bash
# The hull cases (n * alpha < 1): 1000 uniform points in a cube and on a
# sphere, d = 3, 4, 5, timed on one thread for this build, an older build
# (once, limited to OLD_LIMIT seconds) and qconvex. Also checks that this
# build's region passes --check and holds the same facets as the older one's.
# The library's computation (--raw: single precision, the combinations from
# the first points) is timed beside it.
# Usage: bench/scripts/hull-cases.sh NEW_BUILD_DIR [OLD_BUILD_DIR]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
new=$1/zregion
old=${2:+$2/zregion}
oldLimit=${OLD_LIMIT:-300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import math, random, sys
out = sys.argv[1]
for d in (3, 4, 5):
    for shape in ("cube", "sphere"):
        r = random.Random(d * 7 + len(shape))
        pts = []
        for _ in range(1000):
            if shape == "cube":
                pts.append([r.uniform(-1, 1) for _ in range(d)])
            else:
                z = [r.gauss(0, 1) for _ in range(d)]
                s = math.sqrt(sum(c * c for c in z))
                pts.append([c / s for c in z])
        rows = "\n".join(" ".join("%.9g" % c for c in p) for p in pts) + "\n"
        with open(f"{out}/{shape}_d{d}.dat", "w") as f:
            f.write(f"0.0005 {d} 1000\n" + rows)
        with open(f"{out}/{shape}_d{d}.qh", "w") as f:
            f.write(f"{d}\n1000\n" + rows)
# A 4-cube whose first facet lies beyond half a million combinations.
r = random.Random(1)
rows = "\n".join(" ".join("%.9g" % r.uniform(-1, 1) for _ in range(4)) for _ in range(1000)) + "\n"
with open(f"{out}/cube1_d4.dat", "w") as f:
    f.write("0.0005 4 1000\n" + rows)
with open(f"{out}/cube1_d4.qh", "w") as f:
    f.write("4\n1000\n" + rows)
PY

seconds() { awk -v a="$1" -v b="$(date +%s%N)" 'BEGIN { printf "%.4f", (b - a) / 1e9 }'; }
# The best of N runs of a command.
best() {
    local runs=$1 b="" s start
    shift
    for ((i = 0; i < runs; ++i)); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || { echo "failed"; return; }
        s=$(seconds "$start")
        b=$(awk -v a="$b" -v c="$s" 'BEGIN { print (a == "" || c < a) ? c : a }')
    done
    echo "$b"
}

echo "cores: $(nproc); this build: $new; older: ${old:--}"
echo "| case | facets | this, 1 thread: s | older, 1 thread: s | qconvex s | this / qconvex | --check | same facets as older | --raw this: s | --raw older: s |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for c in cube_d3 sphere_d3 cube_d4 cube1_d4 sphere_d4 cube_d5 sphere_d5; do
    shape=${c%_d*} d=${c#*_d}
    {
        data=$work/${shape}_d$d.dat
        t=$(best 3 "$new" --threads 1 -q -o "$work/new.dat" "$data")
        facets=$(head -1 "$work/new.dat" | tr -dc '0-9')
        q=$(best 5 sh -c 'exec qconvex Qt s <"$1"' qconvex "$work/${shape}_d$d.qh")
        check=$("$new" --threads 1 -q --check -o "$work/checked.dat" "$data" >/dev/null 2>&1 && echo pass || echo FAIL)
        raw=$(best 3 "$new" --raw --threads 1 -q -o "$work/raw.dat" "$data")
        o=- same=- rawOld=-
        if [[ -n "$old" ]]; then
            o=$(best 1 timeout "$oldLimit" "$old" --threads 1 -q -o "$work/old.dat" "$data")
            [[ "$o" != failed ]] && same=$(python3 "$here/same-facets.py" "$work/new.dat" "$work/old.dat" | head -1)
            rawOld=$(best 1 timeout "$oldLimit" "$old" --raw --threads 1 -q -o "$work/rawold.dat" "$data")
        fi
        ratio=$(awk -v a="$t" -v b="$q" 'BEGIN { if (b + 0 > 0) printf "%.1fx", a / b; else print "-" }')
        echo "| $shape d$d | $facets | $t | $o | $q | $ratio | $check | $same | $raw | $rawOld |"
    }
done
