#include "region/FacetAudit.h"
#include "region/RegionCalculator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace zregion;

// Uniform in a cube of side `spread`, every coordinate a float: at spread 9
// the single-precision walk stays right, so both variants do the same walk.
std::vector<Point> uniformCloud(int d, int n, double spread, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0.0, spread);
    std::vector<Point> points;
    for (int i = 0; i < n; ++i) {
        Point p(d);
        for (float& c : p.coords) c = float(u(rng));
        points.push_back(p);
    }
    return points;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The cost of the double-precision check of every admitted facet beside the
// single-precision walk itself, on data where the walk stays right (spread 9,
// d = 2 and 3). Each iteration times the unchecked walk and then the check of
// every facet it admitted, back to back, so that the load of the machine
// weighs on both alike; "check_share" is the check's time over the walk's.
void BM_FacetAudit(benchmark::State& state) {
    const int d = int(state.range(0));
    const int n = int(state.range(1));
    const std::vector<Point> points = uniformCloud(d, n, 9.0, 7u + std::uint64_t(d * 1000 + n));
    double walk = 0, check = 0;
    std::size_t facets = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        RegionCalculator<float> calc(0.5f, d, n, points);
        calc.enumerateFacets();
        walk += secondsSince(start);
        start = Clock::now();
        const FacetAudit<float> audit(calc.points, calc.k);
        std::size_t accepted = 0;
        for (const Facet& f : calc.facets)
            if (!f.mirrored) accepted += audit.accepts(f);
        check += secondsSince(start);
        facets = calc.facets.size();
        if (accepted != std::size_t(std::count_if(calc.facets.begin(), calc.facets.end(),
                                                  [](const Facet& f) { return !f.mirrored; }))) {
            state.SkipWithError("the walk drifted on these data: no figure of the check's cost");
            return;
        }
    }
    state.counters["facets"] = double(facets);
    state.counters["walk_ms"] = 1e3 * walk / double(state.iterations());
    state.counters["check_ms"] = 1e3 * check / double(state.iterations());
    state.counters["check_share"] = check / walk;
}

BENCHMARK(BM_FacetAudit)
    ->ArgNames({"d", "n"})
    ->ArgsProduct({{2}, {200, 1000, 3000}})
    ->ArgsProduct({{3}, {50, 100}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
