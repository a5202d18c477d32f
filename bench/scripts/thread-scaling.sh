#!/usr/bin/env bash
# Speed-up of the tool's precise run with the number of threads, for one or
# two builds run after each other on the same data, so that both see the
# same load on the machine. Prints wall and user seconds and the speed-up
# over one thread of the same build, and checks that every thread count
# wrote the same bytes. Each run writes a new file, since replacing a large
# one costs the file system a flush that is no part of the computation, and
# only its checksum is kept. ROUNDS=N runs each count N times, the builds
# taking turns, and keeps the fastest run of each: on a shared machine the
# other processes only ever slow a run down.
# Usage: [ROUNDS=N] bench/scripts/thread-scaling.sh DATA ALPHA NEW_ZREGION [OLD_ZREGION] [threads ...]
# e.g.   bench/scripts/thread-scaling.sh /tmp/n1000d3.csv 0.5 build-rel/zregion old/zregion 1 2 4 7 13
set -uo pipefail
data=$1 alpha=$2 new=$3
shift 3
old=
if [[ $# -gt 0 && -x $1 ]]; then old=$1; shift; fi
counts=("${@:-1 2 4 7 13}")
read -r -a counts <<<"${counts[*]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "wall user" in seconds of one run, and keeps the checksum of its
# output as $3.
run() {
    rm -f "$work/out.dat"
    /usr/bin/time -f "%e %U" -o "$work/time" "$1" --threads "$2" -a "$alpha" -o "$work/out.dat" "$data" >/dev/null 2>&1 || { echo "failed failed"; return; }
    cksum <"$work/out.dat" >"$3"
    rm -f "$work/out.dat"
    cat "$work/time"
}

rounds=${ROUNDS:-1}

# The faster of two "wall user" pairs.
faster() { awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " "); if (a == "" || (y[1] != "failed" && y[1] < x[1])) print b; else print a }'; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

echo "data: $data, alpha $alpha, cores: $(nproc), fastest of $rounds, load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| threads | new: wall s | new: user s | new: speed-up | old: wall s | old: user s | old: speed-up |"
echo "|---|---|---|---|---|---|---|"
newOne= oldOne= same=yes
for t in "${counts[@]}"; do
    bestNew= bestOld=
    for ((r = 0; r < rounds; ++r)); do
        bestNew=$(faster "$bestNew" "$(run "$new" "$t" "$work/new-$t.sum")")
        [[ -n $old ]] && bestOld=$(faster "$bestOld" "$(run "$old" "$t" "$work/old-$t.sum")")
    done
    read -r nw nu <<<"$bestNew"
    ow=- ou=- os=-
    if [[ -n $old ]]; then
        read -r ow ou <<<"$bestOld"
        oldOne=${oldOne:-$ow}
        os=$(ratio "$oldOne" "$ow")
        cmp -s "$work/new-$t.sum" "$work/old-$t.sum" || same="no (new and old differ at $t threads)"
    fi
    newOne=${newOne:-$nw}
    cmp -s "$work/new-$t.sum" "$work/new-${counts[0]}.sum" || same="no (new at $t threads differs from ${counts[0]})"
    echo "| $t | $nw | $nu | $(ratio "$newOne" "$nw") | $ow | $ou | $os |"
done
echo "same output at every thread count: $same; load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
