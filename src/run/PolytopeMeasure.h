#pragma once

#include <vector>

namespace zregion {

struct PolytopeMeasure {
    bool known = false;  // false when the vertices span no full-dimensional hull
    double volume = 0;
    std::vector<double> barycentre;  // the centroid of the solid polytope
};

// Volume and centroid of the convex hull of the vertices, by cones from an
// interior point over the hull's triangulated facets.
PolytopeMeasure measureHull(const std::vector<std::vector<double>>& vertices);

} // namespace zregion
