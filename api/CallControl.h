#pragma once

#include "zregion/region.hpp"

#include <chrono>
#include <cstddef>

namespace zregion {

// Thrown by a level's checkpoint once the caller has cancelled; the level's
// computation unwinds from the calling thread, so all it held is freed.
struct CancelledCall {};

// A level's link to the caller's cancelled and progress functions: the
// computation passes it often, and it asks the caller only every 20 ms.
class LevelControl {
public:
    LevelControl(const RegionOptions& options, std::size_t level);

    // Throws CancelledCall when the caller has cancelled.
    void checkpoint();
    // The same after the walk finished a facet, with how far it has come.
    void walked(std::size_t finished, std::size_t queued);
    bool cancelledNow() const;

private:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration interval = std::chrono::milliseconds(20);

    const RegionOptions& options;
    Progress progress;
    Clock::time_point lastAsked;
};

} // namespace zregion
