// How often the library abandons its single-precision walk: generated data
// sets of several spreads, each run with the double-precision check of every
// admitted facet; prints one table row per spread, dimension and size.
// Usage: zregion-fallback-rate [SETS_PER_ROW]
#include "region/RegionCalculator.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using namespace zregion;
using Clock = std::chrono::steady_clock;

// Uniform in a cube of side `spread` with six significant digits, as data
// files give them.
std::vector<Point> sixDigitCloud(int d, int n, double spread, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0.0, spread);
    std::vector<Point> points;
    char text[32];
    for (int i = 0; i < n; ++i) {
        Point p(d);
        for (float& c : p.coords) {
            std::snprintf(text, sizeof text, "%.6g", u(rng));
            c = std::strtof(text, nullptr);
        }
        points.push_back(p);
    }
    return points;
}

struct Row {
    int sets = 0, drifted = 0, other = 0;
    double seconds = 0;
};

Row runRow(double spread, int d, int n, int sets) {
    Row row;
    const auto start = Clock::now();
    for (int s = 0; s < sets; ++s) {
        RegionSettings<float> settings;
        settings.auditFacets = true;
        const auto seed = std::uint64_t(s) * 7919u + std::uint64_t(d * 1000 + n) + std::uint64_t(spread);
        RegionCalculator<float> calc(0.5f, d, n, sixDigitCloud(d, n, spread, seed), settings);
        calc.enumerateFacets();
        ++row.sets;
        if (calc.status == RegionStatus::Drifted) ++row.drifted;
        else if (calc.status != RegionStatus::Ok) ++row.other;
    }
    row.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return row;
}

} // namespace

int main(int argc, char** argv) {
    const int sets = argc > 1 ? std::atoi(argv[1]) : 50;
    const double spreads[] = {1.0, 9.0, 1000.0};
    const int shapes[][2] = {{2, 50}, {3, 50}, {3, 100}, {4, 30}, {4, 40}, {5, 25}};
    std::printf("%8s %2s %4s %5s %8s %6s %9s\n", "spread", "d", "n", "sets", "fellback", "other", "seconds");
    for (double spread : spreads)
        for (const auto& shape : shapes) {
            const Row row = runRow(spread, shape[0], shape[1], sets);
            std::printf("%8g %2d %4d %5d %8d %6d %9.2f\n", spread, shape[0], shape[1], row.sets, row.drifted, row.other,
                        row.seconds);
            std::fflush(stdout);
        }
    return 0;
}
