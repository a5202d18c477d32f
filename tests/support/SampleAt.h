#pragma once

#include "run/Sample.h"

#include <cstdint>
#include <vector>

namespace zregion::test {

// The sample the pipeline takes for these points at level alpha, with the
// single-precision copy that its library path reads.
inline Sample sampleAt(const std::vector<std::vector<double>>& points, double alpha) {
    Sample s;
    s.alpha = alpha;
    s.alphaRaw = float(alpha);
    s.d = std::int32_t(points.front().size());
    s.n = std::int32_t(points.size());
    s.points = points;
    for (const std::vector<double>& x : points) s.rawPoints.emplace_back(x.begin(), x.end());
    return s;
}

} // namespace zregion::test
