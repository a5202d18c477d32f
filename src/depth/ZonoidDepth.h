#pragma once

#include "depth/DepthStatus.h"
#include "geometry/WorkerPool.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

struct DepthSettings {
    // Threads that share the points (0: every core); the depths are the same for any count.
    unsigned threads = 0;
    // Threads the caller already holds, used instead of starting `threads`.
    WorkerPool* workers = nullptr;
};

struct DepthResult {
    DepthStatus status = DepthStatus::Ok;
    // One depth per point, in their order, each in [0, 1]; empty unless Ok.
    std::vector<double> depths;
    // What the tests before the computation found wrong: the first row at
    // fault (0-based) and whether it is a data point rather than a point, with
    // its number of coordinates.
    std::size_t row = 0;
    bool inData = false;
    std::size_t rowDimension = 0;
    // The dimension the data span, known once the rank was tested.
    std::int32_t spannedDimension = 0;
    // The pivots of all the programs together.
    std::size_t pivots = 0;
};

// The depth of every point with respect to the data, all rows of d
// coordinates: the largest alpha whose trimmed region holds the point, 0
// outside the data's convex hull, 1 at their mean. Each point's linear
// program is solved exactly on the standardised data, which the depth does
// not change since it is affine invariant.
DepthResult zonoidDepths(const std::vector<std::vector<double>>& points, const std::vector<std::vector<double>>& data,
                         std::size_t d, const DepthSettings& settings = {});

// The depth of a point whose program gave the weight total w out of n: the
// rounding of a whole total is taken away, so that the mean has depth 1 and
// the corners of a region the depth of its level.
double depthOfWeightTotal(double w, std::size_t n);

} // namespace zregion
