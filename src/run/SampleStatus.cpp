/*
 * Screens a data set before a computation. The first test to fail names the status, so input with
 * several faults reports the earliest.
 */
#include "run/SampleStatus.h"

#include <cmath>

namespace zregion {

namespace {

bool allFinite(const std::vector<std::vector<double>>& points) {
    for (const auto& x : points)
        for (double c : x)
            if (!std::isfinite(c)) return false;
    return true;
}

} // namespace

RegionStatus sampleStatus(const std::vector<std::vector<double>>& points, std::int32_t d, std::int32_t n,
                          double alpha) {
    if (d < 2) return RegionStatus::DimensionTooSmall;
    // Negated so that a NaN alpha, which fails every comparison, is refused too.
    if (!(alpha > 0 && alpha <= 1)) return RegionStatus::DepthOutOfRange;
    if (n <= d) return RegionStatus::TooFewPoints;
    if (std::int64_t(points.size()) != n) return RegionStatus::ShortCloud;
    for (const auto& x : points)
        if (std::int64_t(x.size()) != d) return RegionStatus::ShortCloud;
    if (!allFinite(points)) return RegionStatus::NotFinite;
    // With 20 points, alpha 1 gives 20 and stops here; 0.99 gives 19 and passes.
    if (std::trunc(double(n) * alpha) >= double(n)) return RegionStatus::SinglePoint;
    return RegionStatus::Ok;
}

} // namespace zregion
