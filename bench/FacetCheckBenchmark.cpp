#include "check/FacetOffsetCheck.h"
#include "check/RegionCheck.h"
#include "run/RegionRun.h"

#include "BenchSample.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace zregion;

// Gaussian points, or points on the unit sphere (every one a vertex of the
// hull), from a fixed seed.
Sample cloud(int d, int n, double alpha, bool sphere, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    return benchSample(d, n, alpha, [&](std::vector<double>& x) {
        double length = 0;
        for (double& c : x) {
            c = normal(rng);
            length += c * c;
        }
        if (sphere)
            for (double& c : x) c /= std::sqrt(length);
    });
}

// The facet offset check alone, on one thread, over a region computed once;
// "full" counts the facets whose support value needed a selection over all
// the points. Without the hint the facets do not name a point on their
// hyperplane, and the selection starts from the levels of recent normals.
void BM_FacetCheck(benchmark::State& state) {
    const int d = int(state.range(0));
    const int n = int(state.range(1));
    const double alpha = state.range(2) == 0 ? 0.5 / n : double(state.range(2)) / 100.0;
    const Sample sample = cloud(d, n, alpha, state.range(2) == 0, 9000u + std::uint64_t(d * 1000 + n));
    WorkerPool workers(availableThreads());
    const RunResult region = computeRegion(sample, RunOptions{}, workers);
    if (region.status != RegionStatus::Ok) {
        state.SkipWithError(statusName(region.status));
        return;
    }
    std::vector<PolytopeFacet> facets = region.facets;
    if (state.range(3) == 0)
        for (PolytopeFacet& f : facets) f.levelPoint = -1;
    FacetOffsetReport report;
    WorkerPool one(1);
    for (auto _ : state) {
        report = checkFacetOffsets(sample.points, alpha, facets, doubleCheckBound, one);
        benchmark::DoNotOptimize(report);
    }
    if (!report.passed) state.SkipWithError("the region failed its check");
    state.counters["facets"] = double(facets.size());
    state.counters["full_%"] = 100.0 * double(report.fullSelections) / double(facets.size());
    state.counters["per_facet"] = benchmark::Counter(double(facets.size()),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

BENCHMARK(BM_FacetCheck)
    ->ArgNames({"d", "n", "alpha%", "hint"})
    ->ArgsProduct({{3}, {300}, {50, 10}, {1, 0}})
    ->ArgsProduct({{4}, {100}, {50}, {1, 0}})
    ->ArgsProduct({{3, 4}, {1000}, {0}, {1}})
    ->ArgsProduct({{3}, {1000}, {50}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
