/*
 * Judges the counts and the depth level alone; shapeStatus asks weightStatus last, once n and
 * alpha have passed their own tests.
 */
#include "region/Preconditions.h"

#include "geometry/WeightTotal.h"

#include <limits>

namespace zregion {

RegionStatus dimensionStatus(std::int64_t d) {
    return d < smallestDimension ? RegionStatus::DimensionTooSmall : RegionStatus::Ok;
}

RegionStatus depthLevelStatus(double alpha) {
    return alpha > 0 && alpha <= 1 ? RegionStatus::Ok : RegionStatus::DepthOutOfRange;
}

RegionStatus pointCountStatus(std::int64_t n, std::int64_t d) {
    return n <= d ? RegionStatus::TooFewPoints : RegionStatus::Ok;
}

RegionStatus weightStatus(std::int64_t n, double alpha) {
    const double w = weightTotalOf(n, alpha);
    // Negated so that a w that is not a number is refused too.
    if (!(w >= std::numeric_limits<double>::min())) return RegionStatus::DepthOutOfRange;
    // With n = 10, w = 9.5 truncates to 9 and passes.
    return std::trunc(w) >= double(n) ? RegionStatus::SinglePoint : RegionStatus::Ok;
}

} // namespace zregion
