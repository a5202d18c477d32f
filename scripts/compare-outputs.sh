#!/bin/sh
# Compares the outputs of two builds byte for byte: the tool in every format on
# the examples, the library through the host program, and the batch library on
# its 120 data files. Prints each case with "same" or "DIFFERENT" and exits 1
# when any case differs, so a change that must not alter output can be shown not to.
#
# usage: scripts/compare-outputs.sh NEW_BUILD_DIR OLD_BUILD_DIR
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 NEW_BUILD_DIR OLD_BUILD_DIR" >&2
    exit 2
fi
NEW=$(cd "$1" && pwd) || exit 2
OLD=$(cd "$2" && pwd) || exit 2
ROOT=$(cd "$(dirname "$0")/.." && pwd)
EXAMPLES="$ROOT/examples"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/compare-outputs.XXXXXX") || exit 2
trap 'rm -rf "$WORK"' EXIT INT TERM

differences=0
cases=0

# report NAME FILE_NEW FILE_OLD: one line per compared file.
report() {
    cases=$((cases + 1))
    if [ -f "$2" ] && [ -f "$3" ] && cmp -s "$2" "$3"; then
        echo "$1: same"
    else
        echo "$1: DIFFERENT"
        differences=$((differences + 1))
    fi
}

# compare_dirs NAME: every file either run wrote (besides Timing.dat) must match.
compare_dirs() {
    for file in $( (cd "$WORK/new" && ls -A; cd "$WORK/old" && ls -A) | sort -u); do
        [ "$file" = Timing.dat ] && continue
        report "$1 $file" "$WORK/new/$file" "$WORK/old/$file"
    done
}

fresh() {
    rm -rf "$WORK/new" "$WORK/old"
    mkdir -p "$WORK/new" "$WORK/old"
}

# tool NAME ARGS...: runs both tools in their own directory on the same arguments;
# the exit status and standard output must match as well as the files.
tool() {
    name=$1
    shift
    fresh
    (cd "$WORK/new" && "$NEW/zregion" -q "$@" >stdout.txt 2>/dev/null; echo $? >status.txt)
    (cd "$WORK/old" && "$OLD/zregion" -q "$@" >stdout.txt 2>/dev/null; echo $? >status.txt)
    compare_dirs "$name"
}

for data in "$EXAMPLES"/*.dat; do
    base=$(basename "$data" .dat)
    tool "$base dat" "$data"
    tool "$base json" --format json -o r.json "$data"
    case "$base" in
    *_3d_*)
        tool "$base off" --format off -o r.off "$data"
        tool "$base obj" --format obj -o r.obj "$data"
        ;;
    esac
    tool "$base raw" --raw "$data"
    tool "$base three-levels json" -a 0.1,0.25,0.5 --format json -o r.json "$data"
    tool "$base svg" -a 0.1,0.25,0.5 --svg r.svg -o r.dat "$data"
done

for data in "$EXAMPLES"/*.dat; do
    base=$(basename "$data" .dat)
    fresh
    (cd "$WORK/new" && "$NEW/zregion-host" "$NEW/libzregion.so" "$data" >/dev/null 2>&1)
    (cd "$WORK/old" && "$OLD/zregion-host" "$OLD/libzregion.so" "$data" >/dev/null 2>&1)
    compare_dirs "$base library"
done

# The batch library works through the data files of the current directory.
fresh
"$NEW/zregion-batchdata" "$WORK/new" 0.3 >/dev/null
"$OLD/zregion-batchdata" "$WORK/old" 0.3 >/dev/null
(cd "$WORK/new" && "$NEW/zregion-host" "$NEW/libzregion-batch.so" >/dev/null 2>&1)
(cd "$WORK/old" && "$OLD/zregion-host" "$OLD/libzregion-batch.so" >/dev/null 2>&1)
compare_dirs "batch"

echo "$cases cases, $differences different"
[ "$differences" -eq 0 ]
