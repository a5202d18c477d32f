#pragma once

#include "region/RegionCalculator.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace zregion::cli {

// A line on standard error that shows the enumeration's progress once a
// computation has run for about a second, and only when standard error is a terminal.
class ProgressLine {
public:
    ProgressLine(bool enabled, std::string label);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // The callback for RunOptions::progress, empty when the line is off so
    // the enumeration pays nothing for it.
    ProgressCallback callback();
    void clear();

private:
    void update(std::size_t finished, std::size_t queued);

    using Clock = std::chrono::steady_clock;
    bool enabled_;
    std::string label_;
    Clock::time_point start_;
    Clock::time_point nextDraw_;
    bool drawn_ = false;
    std::size_t calls_ = 0;
};

} // namespace zregion::cli
