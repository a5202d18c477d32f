#pragma once

namespace zregion {

// How a computation ended. Every status but Ok leaves the facet list empty.
enum class RegionStatus {
    Ok,
    TooFewPoints,     // n <= d
    DimensionTooSmall,// d < 2
    DepthOutOfRange,  // alpha not in (0, 1], or not a number, or n * alpha below the normal doubles
    SinglePoint,      // k >= n: the region is the mean of the data
    ShortCloud,       // the cloud holds another number of points than n, or points of another dimension
    NotFinite,        // a coordinate is infinite, not a number or beyond largestCoordinate
    Flat,             // the points do not span d dimensions
    NoFirstFacet,     // no combination of d points gave a first facet
    TiesMet,          // the walk stopped at a facet with more than d points on its hyperplane
    FacetCheckFailed, // a facet of the result is not finite or misses the data's support function
    Drifted,          // the walk admitted a facet whose hyperplane does not split the data as it says
    OutOfMemory,
};

// The enumerator's name, for test messages and logs; the tool words each status itself.
const char* statusName(RegionStatus status);

} // namespace zregion
