#include "run/Polytope.h"
#include "run/PolytopeMeasure.h"
#include "run/RegionRun.h"

#include "BenchSample.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace zregion;

// Correlated Gaussian points from a fixed seed.
Sample gaussianSample(int d, int n, double alpha, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> normal;
    return benchSample(d, n, alpha, [&](std::vector<double>& x) {
        // One draw shared by all coordinates of a point correlates them: each has variance 1 +
        // 0.16 = 1.16, so two of them correlate by 0.16 / 1.16, about 0.14.
        const double shared = normal(rng);
        for (double& c : x) c = normal(rng) + 0.4 * shared;
    });
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What JSON, OFF and OBJ add to the computation: the distinct vertices and
// the facets by index, then volume and barycentre from the facets.
void BM_PolytopeAfterRun(benchmark::State& state) {
    const int d = int(state.range(0));
    const int n = int(state.range(1));
    const Sample sample = gaussianSample(d, n, 0.3, 9000u + std::uint64_t(d * 1000 + n));
    WorkerPool workers(availableThreads());
    const RunResult r = computeRegion(sample, RunOptions{}, workers);
    if (r.status != RegionStatus::Ok) {
        state.SkipWithError(statusName(r.status));
        return;
    }
    // The measure as a call of the C++ interface with one thread makes it.
    WorkerPool one(1);
    double build = 0, measure = 0;
    std::size_t vertices = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const Polytope p = buildPolytope(r);
        build += secondsSince(start);
        start = std::chrono::steady_clock::now();
        const PolytopeMeasure m = measurePolytope(p, one);
        measure += secondsSince(start);
        benchmark::DoNotOptimize(m.volume);
        vertices = p.vertices.size();
    }
    const double runs = double(state.iterations());
    state.counters["facets"] = double(r.facets.size());
    state.counters["vertices"] = double(vertices);
    state.counters["run_ms"] = 1e3 * r.seconds;
    state.counters["build_ms"] = 1e3 * build / runs;
    state.counters["measure_ms"] = 1e3 * measure / runs;
}

// The arguments are d and n.
BENCHMARK(BM_PolytopeAfterRun)
    ->Args({2, 1000})
    ->Args({3, 200})
    ->Args({4, 60})
    ->Args({5, 25})
    ->Args({6, 12})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
