#include "zregion/region.hpp"

#include "region/Preconditions.h"
#include "wording/RunMessages.h"

#include <string>

namespace zregion {

const char* joggleRule() {
    return "joggle must be a whole number from 0 to 2^53 (9007199254740992), the seed of the joggle";
}

const char* threadsRule() { return "threads must be a whole number from 0 (every core) to 1024"; }

// The same test as the computation's own, so that a front end refuses
// exactly the levels that would fail.
std::string alphaProblem(double alpha, std::size_t n) {
    RegionStatus status = depthLevelStatus(alpha);
    if (status == RegionStatus::Ok && n > 0) status = weightStatus(std::int64_t(n), alpha);
    return status == RegionStatus::Ok ? std::string() : levelLabel(alpha) + statusText(status);
}

} // namespace zregion
