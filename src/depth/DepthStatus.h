#pragma once

namespace zregion {

// How a depth computation ended. Every status but Ok leaves the depths empty.
enum class DepthStatus {
    Ok,
    NoDimension,       // d = 0
    DimensionMismatch, // a point or a data point has another number of coordinates than d
    NotFinite,         // a coordinate of a point or of a data point is infinite or not a number
    TooFewPoints,      // the data hold no more points than dimensions (n <= d)
    Flat,              // the data points do not span d dimensions
    NotSolved,         // a point's program did not reach its optimum within its iteration limit
    OutOfMemory,
};

} // namespace zregion
