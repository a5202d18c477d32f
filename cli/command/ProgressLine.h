#pragma once

#include "region/RegionCalculator.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace zregion::cli {

// Shows on standard error which phase a long run is in (the walk with its
// facet counts, merging vertices, the volume, writing). On a terminal one line
// is redrawn in place once a phase has run for a second; otherwise a plain
// line is printed every ten seconds. A thread of its own draws it, so phases
// without progress reports of their own are covered too.
// How the line is drawn: redrawn in place on a terminal once a phase is older
// than firstDraw, otherwise one plain line per plainInterval.
struct ProgressPace {
    bool terminal = false;
    std::chrono::milliseconds redraw{200};
    std::chrono::milliseconds firstDraw{1000};
    std::chrono::milliseconds plainInterval{10000};
    // The pace above, on a terminal when standard error is one.
    static ProgressPace forStandardError();
};

class ProgressLine {
public:
    explicit ProgressLine(bool enabled, ProgressPace pace = ProgressPace::forStandardError());
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Names the phase that starts now, as "alpha 0.25: walk".
    void phase(const std::string& text);
    // The callback for RunOptions::progress: the walk's counts for the line;
    // empty when the line is off, so the enumeration pays nothing for it.
    ProgressCallback walkCallback();
    // Clears the line, so that other messages can be written; nothing is
    // drawn until the next phase.
    void pause();

private:
    using Clock = std::chrono::steady_clock;
    void tick();
    std::string lineText(Clock::time_point now) const;
    void erase();

    bool enabled_;
    ProgressPace pace_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool paused_ = true;
    bool drawn_ = false;
    std::string phase_;
    Clock::time_point phaseStart_;
    Clock::time_point nextPlainLine_;
    std::atomic<std::size_t> finished_{0};
    std::atomic<std::size_t> queued_{0};
    std::atomic<bool> counting_{false};
    std::thread ticker_;
};

} // namespace zregion::cli
