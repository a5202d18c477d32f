#!/usr/bin/env bash
# Runs the region benchmark and prints one table row per computation:
# facets, vertices, time per computation and the time of each phase.
# Usage: scripts/bench-table.sh [path/to/zregion-bench] [benchmark options...]
set -euo pipefail

bench=${1:-build/zregion-bench}
shift || true
if [[ ! -x "$bench" ]]; then
    echo "no benchmark binary at $bench (build the zregion-bench target first)" >&2
    exit 1
fi

"$bench" --benchmark_format=csv "$@" 2>/dev/null | awk -F, '
function unquote(s) { gsub(/"/, "", s); return s }
NR == 1 {
    for (i = 1; i <= NF; ++i) column[unquote($i)] = i
    printf "%-6s %2s %4s %6s %7s %10s %10s %11s %9s %9s %11s %10s %9s\n", \
        "type", "d", "n", "alpha", "threads", "facets", "vertices", "total ms", "prep ms", "search ms", "explore ms", "assemble ms", "write ms"
    next
}
{
    name = unquote($column["name"])
    type = name; sub(/^BM_Region(Threads)?</, "", type); sub(/>.*/, "", type)
    split(name, part, "/")
    d = part[2]; sub(/d:/, "", d)
    n = part[3]; sub(/n:/, "", n)
    a = part[4]; sub(/alpha%:/, "", a)
    # The large clouds name their thread count (0: every core); the others run on one.
    t = part[5] ~ /^threads:/ ? part[5] : "threads:1"; sub(/threads:/, "", t); if (t == "0") t = "all"
    if (unquote($column["error_occurred"]) == "true") {
        printf "%-6s %2s %4s %6.2f %7s  %s\n", type, d, n, a / 100, t, unquote($column["error_message"])
        next
    }
    write = type == "float" ? sprintf("%9.2f", $column["write_ms"]) : sprintf("%9s", "-")
    printf "%-6s %2s %4s %6.2f %7s %10d %10d %11.2f %9.3f %9.3f %11.2f %10.2f %s\n", \
        type, d, n, a / 100, t, $column["facets"], $column["vertices"], $column["real_time"], \
        $column["prepare_ms"], $column["search_ms"], $column["explore_ms"], $column["assemble_ms"], write
}'
