#pragma once

// trimmedRegions (or regionSummaries) on a thread of its own, for a caller that wants its thread
// back every few milliseconds while the regions are computed: an interpreter
// looks for Ctrl-C on its main thread and calls its progress functions there.
// The Python module and the R package both use it.

#include "zregion/region.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zregion {

template <class Result>
struct WatchedFunction;

template <>
struct WatchedFunction<Region> {
    static std::vector<Region> call(std::span<const double> points, std::size_t d, std::span<const double> alphas,
                                    const RegionOptions& options) {
        return trimmedRegions(points, d, alphas, options);
    }
};

template <>
struct WatchedFunction<RegionSummary> {
    static std::vector<RegionSummary> call(std::span<const double> points, std::size_t d,
                                           std::span<const double> alphas, const RegionOptions& options) {
        return regionSummaries(points, d, alphas, options);
    }
};

template <class Result>
class BasicWatchedCall {
public:
    BasicWatchedCall(std::vector<double> points, std::size_t d, std::vector<double> alphas, RegionOptions options)
        : points(std::move(points)), alphas(std::move(alphas)), latest(this->alphas.size()) {
        options.cancelled = [this] { return stop.load(std::memory_order_relaxed); };
        options.progress = [this](const Progress& p) { report(p); };
        worker = std::thread([this, d, options = std::move(options)] { compute(d, options); });
    }
    // Leaving early, by an exception say, cancels the computation and waits for it.
    ~BasicWatchedCall() {
        if (worker.joinable()) cancel();
    }
    BasicWatchedCall(const BasicWatchedCall&) = delete;
    BasicWatchedCall& operator=(const BasicWatchedCall&) = delete;

    // Waits up to interval; true once the computation has ended.
    bool wait(std::chrono::milliseconds interval) {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, interval, [&] { return finished; });
        return finished;
    }
    // Every level's latest progress, when it changed since the last look.
    std::optional<std::vector<Progress>> progressChange() {
        const std::lock_guard lock(mutex);
        if (!changed) return std::nullopt;
        changed = false;
        return latest;
    }
    // Ends the computation within about 50 ms and waits for it.
    void cancel() {
        stop = true;
        worker.join();
    }
    // The regions, once wait returned true.
    std::vector<Result> result() {
        if (worker.joinable()) worker.join();
        if (failure) std::rethrow_exception(failure);
        return std::move(regions);
    }

private:
    void compute(std::size_t d, const RegionOptions& options) {
        try {
            regions = WatchedFunction<Result>::call(points, d, alphas, options);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        finished = true;
        wake.notify_all();
    }
    void report(const Progress& p) {
        const std::lock_guard lock(mutex);
        if (p.level < latest.size()) latest[p.level] = p;
        changed = true;
    }

    std::vector<double> points;
    std::vector<double> alphas;
    std::vector<Result> regions;
    std::exception_ptr failure;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Progress> latest;
    bool changed = false;
    bool finished = false;
    std::thread worker;
};

using WatchedCall = BasicWatchedCall<Region>;
using WatchedSummaryCall = BasicWatchedCall<RegionSummary>;

} // namespace zregion
