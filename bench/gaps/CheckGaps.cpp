// The longest stretch of a call without a question to its cancelled
// function: zregion-check-gaps d n alpha [threads [cube]]. The call asks at
// most every 20 ms, so the longest gap between questions is at most 20 ms
// more than the longest stretch of work without a checkpoint.
#include "zregion/region.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Normal points, or uniform ones in the unit cube, whose region at a small
// alpha is nearly their hull.
std::vector<double> points(std::size_t d, std::size_t n, bool cube) {
    std::mt19937_64 random(7);
    std::normal_distribution<double> normal;
    std::uniform_real_distribution<double> uniform;
    std::vector<double> x(n * d);
    for (double& v : x) v = cube ? uniform(random) : normal(random);
    return x;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s d n alpha [threads [cube]]\n", argv[0]);
        return 2;
    }
    const std::size_t d = std::strtoul(argv[1], nullptr, 10);
    const std::size_t n = std::strtoul(argv[2], nullptr, 10);
    const std::vector<double> alphas{std::strtod(argv[3], nullptr)};
    zregion::RegionOptions options;
    options.threads = argc > 4 ? unsigned(std::strtoul(argv[4], nullptr, 10)) : 4;
    const bool cube = argc > 5 && std::string(argv[5]) == "cube";
    std::vector<Clock::time_point> asked;
    asked.reserve(1 << 16);
    options.cancelled = [&] {
        asked.push_back(Clock::now());
        return false;
    };
    const std::vector<double> x = points(d, n, cube);
    const Clock::time_point start = Clock::now();
    const std::vector<zregion::Region> regions = zregion::trimmedRegions(x, d, alphas, options);
    const Clock::time_point end = Clock::now();
    double largest = 0;
    std::size_t at = 0;
    for (std::size_t i = 1; i < asked.size(); ++i)
        if (double gap = millisecondsBetween(asked[i - 1], asked[i]); gap > largest) largest = gap, at = i;
    const zregion::Region& r = regions.front();
    std::printf("d %zu n %zu alpha %g threads %u%s: status %d, %zu facets, %.0f ms, %zu questions, first after %.1f ms, "
                "largest gap %.1f ms (ending at %.0f ms), last to return %.1f ms\n",
                d, n, alphas.front(), options.threads, cube ? " cube" : "", int(r.status), r.facets.size(),
                millisecondsBetween(start, end), asked.size(),
                asked.empty() ? 0.0 : millisecondsBetween(start, asked.front()), largest,
                asked.empty() ? 0.0 : millisecondsBetween(start, asked[at]),
                asked.empty() ? 0.0 : millisecondsBetween(asked.back(), end));
    return 0;
}
