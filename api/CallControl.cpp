/*
 * Passes a level's progress to its caller at a limited rate: each finished facet updates the
 * counts, and a cancellation found at a checkpoint leaves as an exception.
 */
#include "CallControl.h"

namespace zregion {

LevelControl::LevelControl(const RegionOptions& options, std::size_t level) : options(options), lastAsked(Clock::now()) {
    progress.level = level;
}

bool LevelControl::cancelledNow() const { return options.cancelled && options.cancelled(); }

void LevelControl::checkpoint() {
    if (!options.cancelled && !options.progress) return;
    const Clock::time_point now = Clock::now();
    if (now - lastAsked < interval) return;
    lastAsked = now;
    // Progress goes out before the cancel test, so a cancelled level still reports its last
    // counts.
    if (options.progress) options.progress(progress);
    if (cancelledNow()) throw CancelledCall{};
}

void LevelControl::walked(std::size_t finished, std::size_t queued) {
    progress.finishedFacets = finished;
    progress.queuedFacets = queued;
    checkpoint();
}

} // namespace zregion
