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

// Seconds of one walk over the points, checked or not.
double walkSeconds(const std::vector<Point>& points, int d, int n, bool checked, std::size_t& facets,
                   RegionStatus& status) {
    RegionSettings<float> settings;
    settings.auditFacets = checked;
    const auto start = Clock::now();
    RegionCalculator<float> calc(0.5f, d, n, points, settings);
    calc.enumerateFacets();
    const double seconds = secondsSince(start);
    facets = calc.facets.size();
    status = calc.status;
    return seconds;
}

// The cost of checking every admitted facet in double precision, on data
// where the single-precision walk stays right (spread 9), so both walks are
// the same. Each iteration runs the unchecked and the checked walk back to
// back, so that the load of the machine weighs on both alike; "check_share"
// is the checked walk's extra time over the unchecked walk's time.
void BM_FacetAudit(benchmark::State& state) {
    const int d = int(state.range(0));
    const int n = int(state.range(1));
    const std::vector<Point> points = uniformCloud(d, n, 9.0, 7u + std::uint64_t(d * 1000 + n));
    double plain = 0, checked = 0;
    std::size_t facets = 0, checkedFacets = 0;
    RegionStatus status = RegionStatus::Ok;
    for (auto _ : state) {
        plain += walkSeconds(points, d, n, false, facets, status);
        checked += walkSeconds(points, d, n, true, checkedFacets, status);
        if (status != RegionStatus::Ok || checkedFacets != facets) {
            state.SkipWithError("the walk drifted on these data: no figure of the check's cost");
            return;
        }
    }
    state.counters["facets"] = double(facets);
    state.counters["walk_ms"] = 1e3 * plain / double(state.iterations());
    state.counters["checked_ms"] = 1e3 * checked / double(state.iterations());
    state.counters["check_share"] = checked / plain - 1.0;
}

BENCHMARK(BM_FacetAudit)
    ->ArgNames({"d", "n"})
    ->ArgsProduct({{2}, {200, 1000, 2000}})
    ->ArgsProduct({{3}, {50, 100}})
    ->ArgsProduct({{4}, {12}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
