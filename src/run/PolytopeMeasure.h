#pragma once

#include <vector>

namespace zregion {

struct PolytopeMeasure {
    bool known = false;  // false when the facets bound no full-dimensional solid
    double volume = 0;
    std::vector<double> barycentre;  // the centroid of the solid polytope
};

} // namespace zregion
