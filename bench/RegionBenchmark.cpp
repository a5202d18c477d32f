#include "data/TrimmedRegion.h"
#include "entry/Timing.h"
#include "region/RegionCalculator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <list>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace zregion;
using Clock = std::chrono::steady_clock;

// A correlated Gaussian cloud from a fixed seed: every run measures the same data.
std::vector<Point> cloudOf(int d, int n, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> gauss;
    std::vector<std::vector<double>> mix(d, std::vector<double>(d));
    for (int r = 0; r < d; ++r)
        for (int c = 0; c < d; ++c) mix[r][c] = (r == c ? 1.0 : 0.0) + 0.4 * gauss(rng);
    std::vector<Point> points;
    for (int i = 0; i < n; ++i) {
        std::vector<double> z(d);
        for (double& c : z) c = gauss(rng);
        Point p(d);
        for (int r = 0; r < d; ++r) {
            double s = 10.0;
            for (int c = 0; c < d; ++c) s += mix[r][c] * z[c];
            p[r] = float(s);
        }
        points.push_back(p);
    }
    return points;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Single-precision normals can drift into an enumeration far larger than
// the region; past these limits a computation is abandoned and reported so.
// The large clouds, which have millions of facets, get larger limits.
struct Limits {
    std::size_t facets = 1000000;
    double seconds = 30.0;
};

struct GaveUp {
    std::size_t facets;
    double seconds;
};

template <class T>
RegionSettings<T> limitedSettings(Clock::time_point start, Limits limits) {
    RegionSettings<T> settings;
    settings.progress = [start, limits](std::size_t finished, std::size_t queued) {
        if (finished % 1024 != 0) return;
        const double seconds = secondsSince(start);
        if (finished + queued > limits.facets || seconds > limits.seconds) throw GaveUp{finished + queued, seconds};
    };
    return settings;
}

template <class T>
std::vector<BasicPoint<T>> converted(const std::vector<Point>& points) {
    std::vector<BasicPoint<T>> result;
    for (const Point& p : points) {
        BasicPoint<T> q(p.dim);
        for (std::size_t i = 0; i < p.coords.size(); ++i) q[i] = T(p.coords[i]);
        result.push_back(q);
    }
    return result;
}

// The text of the result file; the library writes single-precision facets only.
double writingTime(const std::list<Facet>& facets, const Point& centre) {
    const auto start = Clock::now();
    TrimmedRegion region;
    region.facets = facets;
    region.centre = centre;
    std::ostringstream text;
    region.writeTo(text);
    benchmark::DoNotOptimize(text.str().size());
    return secondsSince(start);
}

template <class T>
double writingTime(const std::list<BasicFacet<T>>&, const BasicPoint<T>&) {
    return 0.0;
}

struct PhaseTimes {
    double prepare = 0, search = 0, explore = 0, assemble = 0, write = 0;
    std::size_t facets = 0, vertices = 0;
};

// The run driver's steps one by one, each timed: preparation, the first-facet
// search (the library's own figure, in whole milliseconds), the rest of the
// enumeration, the assembly and, for the library's float results, the text
// of the result file.
template <class T>
PhaseTimes computeOnce(const std::vector<BasicPoint<T>>& points, T alpha, int d, int n, unsigned threads = 1,
                       Limits limits = {}) {
    PhaseTimes times;
    auto start = Clock::now();
    RegionSettings<T> settings = limitedSettings<T>(start, limits);
    WorkerPool workers(threads == 0 ? availableThreads() : threads);
    settings.workers = &workers;
    RegionCalculator<T> calc(alpha, d, n, points, settings);
    calc.settings.phases = timingHook();
    times.prepare = secondsSince(start);

    start = Clock::now();
    startTiming();
    calc.enumerateFacets();
    stopTiming();
    const double enumeration = secondsSince(start);
    times.search = timings.size() >= 3 ? *std::next(timings.begin(), 2) : 0.0;
    times.explore = enumeration - times.search;

    start = Clock::now();
    const std::list<BasicFacet<T>> facets = calc.assembleFacets();
    times.assemble = secondsSince(start);
    if constexpr (std::is_same_v<T, float>)
        times.write = writingTime(facets, calc.centre);
    else
        times.write = writingTime<T>(facets, calc.centre);
    times.facets = facets.size();
    for (const auto& f : facets) times.vertices += f.vertices.size();
    return times;
}

template <class T>
void runRegion(benchmark::State& state, unsigned threads, Limits limits) {
    const int d = int(state.range(0));
    const int n = int(state.range(1));
    const float alpha = float(state.range(2)) / 100.0f;
    const std::vector<BasicPoint<T>> points = converted<T>(cloudOf(d, n, 20240611u + std::uint64_t(d * 1000 + n)));
    PhaseTimes total;
    for (auto _ : state) {
        try {
            const PhaseTimes once = computeOnce<T>(points, T(alpha), d, n, threads, limits);
            total.prepare += once.prepare;
            total.search += once.search;
            total.explore += once.explore;
            total.assemble += once.assemble;
            total.write += once.write;
            total.facets = once.facets;
            total.vertices = once.vertices;
        } catch (const GaveUp& gaveUp) {
            state.SkipWithError(("gave up after " + std::to_string(gaveUp.facets) + " facets in " +
                                 std::to_string(int(gaveUp.seconds)) + " s")
                                    .c_str());
            return;
        }
    }
    const double runs = double(state.iterations());
    state.counters["facets"] = double(total.facets);
    state.counters["vertices"] = double(total.vertices);
    state.counters["prepare_ms"] = 1e3 * total.prepare / runs;
    state.counters["search_ms"] = 1e3 * total.search / runs;
    state.counters["explore_ms"] = 1e3 * total.explore / runs;
    state.counters["assemble_ms"] = 1e3 * total.assemble / runs;
    state.counters["write_ms"] = 1e3 * total.write / runs;
}

template <class T>
void BM_Region(benchmark::State& state) {
    runRegion<T>(state, 1, Limits{});
}

// A large cloud on the thread count of the fourth argument (0: every core).
template <class T>
void BM_RegionThreads(benchmark::State& state) {
    runRegion<T>(state, unsigned(state.range(3)), Limits{8000000, 600.0});
}

void regionArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"d", "n", "alpha%"})
        ->ArgsProduct({{3, 4, 5}, {20, 50, 100}, {10, 50}})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// Hundreds to a thousand points, on one thread and on every core, once each.
void largeArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"d", "n", "alpha%", "threads"})
        ->ArgsProduct({{3}, {500, 1000}, {50}, {1, 0}})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// float is what the library runs; double is the tool's precise mode.
BENCHMARK_TEMPLATE(BM_Region, float)->Apply(regionArguments);
BENCHMARK_TEMPLATE(BM_Region, double)->Apply(regionArguments);
BENCHMARK_TEMPLATE(BM_RegionThreads, double)->Apply(largeArguments);

} // namespace

BENCHMARK_MAIN();
