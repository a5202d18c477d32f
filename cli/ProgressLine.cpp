/*
 * Redraws a single status line on standard error as the enumeration reports back. The callback
 * captures this object, which must outlive every call to it.
 */
#include "ProgressLine.h"

#include <cstdio>
#include <unistd.h>

namespace zregion::cli {

ProgressLine::ProgressLine(bool enabled, std::string label)
    : enabled_(enabled && ::isatty(STDERR_FILENO)), label_(std::move(label)), start_(Clock::now()),
      nextDraw_(start_ + std::chrono::seconds(1)) {}

ProgressLine::~ProgressLine() { clear(); }

ProgressCallback ProgressLine::callback() {
    if (!enabled_) return {};
    return [this](std::size_t finished, std::size_t queued) { update(finished, queued); };
}

void ProgressLine::update(std::size_t finished, std::size_t queued) {
    // Reading the clock on every facet would cost more than the facet for small d.
    if (++calls_ % 64 != 0) return;
    const Clock::time_point now = Clock::now();
    if (now < nextDraw_) return;
    // Limits redrawing to about five times a second.
    nextDraw_ = now + std::chrono::milliseconds(200);
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // The carriage return and erase sequence remove the old line, so a shorter text leaves no
    // remains.
    std::fprintf(stderr, "\r\033[K%s%zu facets finished, %zu queued (%.0f s)", label_.c_str(), finished, queued,
                 seconds);
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressLine::clear() {
    // Makes repeated calls harmless, including the destructor's after an explicit clear.
    if (!drawn_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    drawn_ = false;
}

} // namespace zregion::cli
