#include "region/RegionStatus.h"

namespace zregion {

const char* describe(RegionStatus status) {
    switch (status) {
    case RegionStatus::Ok: return "ok";
    case RegionStatus::TooFewPoints: return "too few points: the region needs more points than dimensions (n > d)";
    case RegionStatus::DimensionTooSmall: return "the dimension must be at least 2";
    case RegionStatus::DepthOutOfRange: return "the depth level alpha must lie in (0, 1]";
    case RegionStatus::SinglePoint: return "the region is a single point, the mean of the data (n * alpha reaches n)";
    case RegionStatus::ShortCloud: return "the data set holds fewer or other points than it announces";
    case RegionStatus::NotFinite: return "a coordinate is infinite or not a number";
    case RegionStatus::Flat: return "the data do not span d dimensions";
    case RegionStatus::NoFirstFacet: return "no first facet found: no d points lie on a hyperplane with the right number of points below it (ties in the data?)";
    case RegionStatus::OutOfMemory: return "out of memory";
    }
    return "unknown status";
}

} // namespace zregion
