#!/usr/bin/env bash
# Time per facet of the walk as n grows: Gaussian points, d = 3, alpha 0.5,
# n = 500, 1000, 2000, one thread, for this build and an older one, run
# after each other on the same data. Prints facets, seconds, microseconds per
# facet, and the exponent of time against facets from the first n to the last.
# Usage: bench/scripts/walk-scaling.sh NEW_BUILD_DIR [OLD_BUILD_DIR] [n ...]
set -uo pipefail
new=$1/zregion
old=${2:+$2/zregion}
shift $(( $# >= 2 ? 2 : 1 ))
sizes=("${@:-500 1000 2000}")
read -r -a sizes <<<"${sizes[*]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "${sizes[@]}" <<'PY'
import random, sys
out = sys.argv[1]
for n in map(int, sys.argv[2:]):
    r = random.Random(3 * 1000 + n)
    with open(f"{out}/gauss_d3_n{n}.dat", "w") as f:
        f.write(f"0.5 3 {n}\n" + "\n".join(" ".join("%.9g" % r.gauss(0, 1) for _ in range(3)) for _ in range(n)) + "\n")
PY

seconds() { awk -v a="$1" -v b="$(date +%s%N)" 'BEGIN { printf "%.2f", (b - a) / 1e9 }'; }
run() {
    local start
    start=$(date +%s%N)
    "$1" --threads 1 -q -o "$work/out.dat" "$2" >/dev/null 2>&1 || { echo "failed 0"; return; }
    echo "$(seconds "$start") $(head -1 "$work/out.dat" | tr -dc '0-9')"
}

echo "cores: $(nproc); one thread; this build: $new; older: ${old:--}"
echo "| n | facets | this: s | this: us per facet | older: s | older: us per facet |"
echo "|---|---|---|---|---|---|"
declare -A tn fn to
for n in "${sizes[@]}"; do
    data=$work/gauss_d3_n$n.dat
    read -r s f <<<"$(run "$new" "$data")"
    tn[$n]=$s fn[$n]=$f
    so=- po=-
    if [[ -n "$old" ]]; then
        read -r so _ <<<"$(run "$old" "$data")"
        to[$n]=$so
        po=$(awk -v s="$so" -v f="$f" 'BEGIN { printf "%.2f", s * 1e6 / f }')
    fi
    echo "| $n | $f | $s | $(awk -v s="$s" -v f="$f" 'BEGIN { printf "%.2f", s * 1e6 / f }') | $so | $po |"
done
first=${sizes[0]} last=${sizes[${#sizes[@]}-1]}
exponent() { awk -v a="$1" -v b="$2" -v fa="${fn[$first]}" -v fb="${fn[$last]}" 'BEGIN { printf "%.2f", log(b / a) / log(fb / fa) }'; }
echo "time as facets^x from n = $first to $last: this $(exponent "${tn[$first]}" "${tn[$last]}")${old:+, older $(exponent "${to[$first]}" "${to[$last]}")}"
