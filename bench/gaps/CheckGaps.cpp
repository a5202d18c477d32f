// How soon a call ends once cancelled: zregion-check-gaps d n alpha
// [threads [cube [stops]]]. One uncancelled call gives the longest stretch
// between two questions to its cancelled function (the call asks at most
// every 20 ms, so that stretch is the longest work without a checkpoint plus
// up to 20 ms); then calls cancelled at stops evenly spaced moments of it
// give the time from the first true answer to the return, unwinding included.
#include "zregion/region.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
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

struct Setup {
    std::vector<double> x;
    std::size_t d = 0;
    double alpha = 0;
    unsigned threads = 4;
};

struct Uncancelled {
    double milliseconds = 0;
    std::size_t facets = 0;
    int status = 0;
    std::size_t questions = 0;
    double firstQuestion = 0;
    double largestGap = 0;
    double gapEnd = 0;
    double afterLastQuestion = 0;
};

Uncancelled uncancelledCall(const Setup& setup) {
    std::mutex lock;
    std::vector<Clock::time_point> asked;
    zregion::RegionOptions options;
    options.threads = setup.threads;
    options.cancelled = [&] {
        const std::lock_guard<std::mutex> hold(lock);
        asked.push_back(Clock::now());
        return false;
    };
    const Clock::time_point start = Clock::now();
    const std::vector<double> alphas{setup.alpha};
    const std::vector<zregion::Region> regions = zregion::trimmedRegions(setup.x, setup.d, alphas, options);
    const Clock::time_point end = Clock::now();
    Uncancelled u;
    u.milliseconds = millisecondsBetween(start, end);
    u.facets = regions.front().facets.size();
    u.status = int(regions.front().status);
    u.questions = asked.size();
    if (asked.empty()) return u;
    u.firstQuestion = millisecondsBetween(start, asked.front());
    u.afterLastQuestion = millisecondsBetween(asked.back(), end);
    for (std::size_t i = 1; i < asked.size(); ++i)
        if (double gap = millisecondsBetween(asked[i - 1], asked[i]); gap > u.largestGap)
            u.largestGap = gap, u.gapEnd = millisecondsBetween(start, asked[i]);
    return u;
}

struct Latency {
    double fromAnswer = -1;  // from the first true answer of cancelled to the return
    double fromCancel = -1;  // from the moment cancelled turns true to the return
};

// Both negative when the call ended before it was cancelled.
Latency cancelLatency(const Setup& setup, double cancelAt) {
    zregion::RegionOptions options;
    options.threads = setup.threads;
    std::mutex lock;
    bool answered = false;
    Clock::time_point answeredAt;
    const Clock::time_point start = Clock::now();
    options.cancelled = [&] {
        const std::lock_guard<std::mutex> hold(lock);
        const Clock::time_point now = Clock::now();
        if (millisecondsBetween(start, now) < cancelAt) return false;
        if (!answered) answered = true, answeredAt = now;
        return true;
    };
    const std::vector<double> alphas{setup.alpha};
    const std::vector<zregion::Region> regions = zregion::trimmedRegions(setup.x, setup.d, alphas, options);
    const Clock::time_point end = Clock::now();
    if (!answered || regions.front().status != zregion::Status::Cancelled) return {};
    return {millisecondsBetween(answeredAt, end), millisecondsBetween(start, end) - cancelAt};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s d n alpha [threads [cube [stops]]]\n", argv[0]);
        return 2;
    }
    Setup setup;
    setup.d = std::strtoul(argv[1], nullptr, 10);
    const std::size_t n = std::strtoul(argv[2], nullptr, 10);
    setup.alpha = std::strtod(argv[3], nullptr);
    setup.threads = argc > 4 ? unsigned(std::strtoul(argv[4], nullptr, 10)) : 4;
    const bool cube = argc > 5 && std::string(argv[5]) == "cube";
    const int stops = argc > 6 ? std::atoi(argv[6]) : 20;
    setup.x = points(setup.d, n, cube);

    const Uncancelled u = uncancelledCall(setup);
    std::printf("d %zu n %zu alpha %g threads %u%s: status %d, %zu facets, %.0f ms, %zu questions, first after %.1f ms, "
                "largest gap %.1f ms (ending at %.0f ms), last to return %.1f ms\n",
                setup.d, n, setup.alpha, setup.threads, cube ? " cube" : "", u.status, u.facets, u.milliseconds,
                u.questions, u.firstQuestion, u.largestGap, u.gapEnd, u.afterLastQuestion);

    Latency slowest{0, 0};
    double slowestAt = 0;
    int cancelled = 0;
    for (int k = 1; k <= stops; ++k) {
        const double at = u.milliseconds * k / (stops + 1);
        const Latency latency = cancelLatency(setup, at);
        if (latency.fromCancel < 0) continue;
        ++cancelled;
        if (latency.fromAnswer > slowest.fromAnswer) slowest.fromAnswer = latency.fromAnswer;
        if (latency.fromCancel > slowest.fromCancel) slowest.fromCancel = latency.fromCancel, slowestAt = at;
    }
    std::printf("  cancelled at %d of %d moments: returned at most %.1f ms after cancelling (at %.0f ms), "
                "%.1f ms after the first true answer\n",
                cancelled, stops, slowest.fromCancel, slowestAt, slowest.fromAnswer);
    return 0;
}
