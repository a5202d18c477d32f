#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs them side by
# side, one core each, for FUZZ_SECONDS (default 180). The committed seeds
# stay as they are; what the fuzzers add goes to build/fuzz/corpus/<target>,
# findings to build/fuzz/findings/<target>. Prints executions, coverage and
# the findings of this run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-180}
jobs=${JOBS:-4}
build=$(pwd)/build/fuzz
seeds=$(pwd)/tests/fuzz
targets=${FUZZ_TARGETS:-"LibraryReadFuzz ToolReaderFuzz ToolRunFuzz RawDifferentialFuzz"}

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZREGION_FUZZ=ON \
  -DZREGION_TESTS=OFF -DZREGION_BENCHMARKS=OFF -DZREGION_BATCH_LIBRARY=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

# The address space limits of ulimit cannot be used: the sanitizer reserves
# terabytes of shadow memory. libFuzzer's own limits stop an input that takes
# more than 2 GB of memory (and report it as a finding).
export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1
# Findings of earlier runs stay where they are; the table counts this run's.
started="$build/.fuzz-started"
touch "$started"
for t in $targets; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  "$build/fuzz_$t" "$build/corpus/$t" "$seeds/corpus/$t" -dict="$seeds/dictionary.txt" \
    -max_len=4096 -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=2048 -max_total_time="$seconds" \
    -artifact_prefix="$build/findings/$t/" -print_final_stats=1 >"$build/$t.log" 2>&1 &
done
wait || true

printf '%-22s %8s %12s %8s %8s %s\n' target seconds executions cov ft findings
for t in $targets; do
  log="$build/$t.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
  found=$(find "$build/findings/$t" -type f -newer "$started" | wc -l)
  printf '%-22s %8s %12s %8s %8s %s\n' "$t" "$seconds" "$runs" "$cov" "$ft" "$found"
done
