/*
 * Reports the current phase of a run on standard error from a background thread. phase and pause
 * change the state under the mutex that the thread holds while it draws, whereas the walk's counts
 * arrive through atomics without locking. When disabled, no thread is started and the public
 * methods do nothing.
 */
#include "command/ProgressLine.h"

#include <cstdio>
#include <unistd.h>

namespace zregion::cli {

ProgressPace ProgressPace::forStandardError() {
    ProgressPace pace;
    pace.terminal = ::isatty(STDERR_FILENO) == 1;
    return pace;
}

ProgressLine::ProgressLine(bool enabled, ProgressPace pace) : enabled_(enabled), pace_(pace) {
    if (!enabled_) return;
    nextPlainLine_ = Clock::now() + pace_.plainInterval;
    ticker_ = std::thread([this] { tick(); });
}

ProgressLine::~ProgressLine() {
    if (!enabled_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        erase();
    }
    // The mutex is released by now: the thread needs it to return from its wait and see stopping_,
    // so joining while holding it would deadlock.
    wake_.notify_all();
    ticker_.join();
}

void ProgressLine::phase(const std::string& text) {
    if (!enabled_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    phase_ = text;
    phaseStart_ = Clock::now();
    counting_ = false;
    paused_ = false;
}

ProgressCallback ProgressLine::walkCallback() {
    if (!enabled_) return {};
    // The callback captures this, so it must not be called once the line is destroyed.
    return [this](std::size_t finished, std::size_t queued) {
        finished_.store(finished, std::memory_order_relaxed);
        queued_.store(queued, std::memory_order_relaxed);
        counting_.store(true, std::memory_order_relaxed);
    };
}

void ProgressLine::pause() {
    if (!enabled_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    erase();
    paused_ = true;
}

std::string ProgressLine::lineText(Clock::time_point now) const {
    char counts[96] = "";
    if (counting_.load(std::memory_order_relaxed)) {
        const std::size_t queued = queued_.load(std::memory_order_relaxed);
        std::snprintf(counts, sizeof counts, ": %zu facets finished, %zu queued",
                      finished_.load(std::memory_order_relaxed), queued);
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, " (%.0f s)", std::chrono::duration<double>(now - phaseStart_).count());
    return "zregion: " + phase_ + counts + seconds;
}

// Called with the mutex held.
void ProgressLine::erase() {
    if (!drawn_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}

void ProgressLine::tick() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        // Waiting releases the mutex, so phase and pause get in between draws; an early wakeup
        // merely redraws sooner.
        wake_.wait_for(lock, pace_.redraw);
        if (stopping_ || paused_) continue;
        const Clock::time_point now = Clock::now();
        if (pace_.terminal && now - phaseStart_ >= pace_.firstDraw) {
            std::fprintf(stderr, "\r\033[K%s", lineText(now).c_str());
            std::fflush(stderr);
            drawn_ = true;
        } else if (!pace_.terminal && now >= nextPlainLine_) {
            std::fprintf(stderr, "%s\n", lineText(now).c_str());
            std::fflush(stderr);
            // phase leaves this deadline alone, so back-to-back phases of 4 s each still yield a
            // line about every 10 s.
            nextPlainLine_ = now + pace_.plainInterval;
        }
    }
}

} // namespace zregion::cli
