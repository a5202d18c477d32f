#include "run/RegionRun.h"

#include "BenchSample.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace zregion;

// Uniform points in the unit cube with six decimals, as a data file gives
// them, from a fixed seed; no coordinate value repeats at these sizes often
// enough to matter for the timing.
Sample uniformSample(int d, int n, double alpha, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    return benchSample(d, n, alpha, [&](std::vector<double>& x) {
        for (double& c : x) c = std::round(uniform(rng) * 1e6) / 1e6;
    });
}

// The precise run as the tool makes it, and the share of it that the test of
// every facet against the support function takes.
void BM_DefaultRun(benchmark::State& state) {
    const int d = int(state.range(0));
    const int n = int(state.range(1));
    const double alpha = double(state.range(2)) / 100.0;
    const Sample sample = uniformSample(d, n, alpha, 7000u + std::uint64_t(d * 1000 + n));
    double total = 0, check = 0;
    std::size_t facets = 0;
    int joggled = 0;
    WorkerPool workers(availableThreads());
    for (auto _ : state) {
        const RunResult r = computeRegion(sample, RunOptions{}, workers);
        if (r.status != RegionStatus::Ok) {
            state.SkipWithError(statusName(r.status));
            return;
        }
        total += r.seconds;
        check += r.checkSeconds;
        facets = r.facets.size();
        joggled = r.joggled ? 1 : 0;
    }
    const double runs = double(state.iterations());
    state.counters["facets"] = double(facets);
    state.counters["joggled"] = joggled;
    state.counters["run_ms"] = 1e3 * total / runs;
    state.counters["check_ms"] = 1e3 * check / runs;
    state.counters["check_%"] = total > 0 ? 100.0 * check / total : 0.0;
}

BENCHMARK(BM_DefaultRun)
    ->ArgNames({"d", "n", "alpha%"})
    ->Args({2, 200, 50})
    ->Args({2, 2000, 50})
    ->Args({3, 100, 50})
    ->Args({3, 300, 50})
    ->Args({4, 60, 50})
    ->Args({4, 100, 20})
    ->Args({5, 40, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
