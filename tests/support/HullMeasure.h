#pragma once

#include <vector>

namespace zregion::test {

// Volume and centroid of the convex hull of some points as qhull finds it:
// an independent measure for small, well-conditioned polytopes.
struct HullMeasure {
    bool ok = false;
    double volume = 0;
    std::vector<double> centroid;
};

HullMeasure qhullMeasure(const std::vector<std::vector<double>>& points);

} // namespace zregion::test
