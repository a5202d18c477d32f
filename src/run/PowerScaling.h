#pragma once

#include "run/RegionRun.h"
#include "run/Sample.h"

#include <vector>

namespace zregion {

// Data of extreme magnitude (a coordinate range below 2^-100 or above 2^100)
// are computed at a power of two that brings their widest range near 1, where
// the squares of normals and the sums of the checks neither overflow nor
// underflow. A power of two changes no digit: the standardised data, and so
// the walk, are the same bits, and the region maps back exactly.
class PowerScaling {
public:
    // No scaling for data of ordinary magnitude, and none for data the
    // preconditions refuse (ragged, not finite, beyond largestCoordinate).
    static PowerScaling of(const std::vector<std::vector<double>>& points);

    bool changes() const { return exponent_ != 0; }
    // The sample's points, scaled; the single-precision copy is left as read.
    Sample applied(const Sample& sample) const;
    // The facets, the centre, the measure and the joggle's move in the data's own units again.
    void restore(RunResult& result) const;
    void restore(std::vector<PolytopeFacet>& facets) const;

private:
    int exponent_ = 0;  // data = computed * 2^exponent
};

} // namespace zregion
