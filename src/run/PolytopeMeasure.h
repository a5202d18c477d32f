#pragma once

#include "geometry/Checkpoint.h"
#include "geometry/WorkerPool.h"
#include "run/Polytope.h"

#include <vector>

namespace zregion {

struct PolytopeMeasure {
    bool known = false;  // false when the facets bound no full-dimensional solid
    double volume = 0;
    std::vector<double> barycentre;  // the centroid of the solid polytope
};

// Volume and centroid of the polytope from its own facets, measured in a
// frame about the vertices (MeasureFrame) and mapped back: cones from an
// interior point over the facets, each facet measured within its hyperplane
// the same way over its own facets, down to the edges. The workers share the
// facets; the result is the same for any number of them. The checkpoint is
// passed between blocks of facets.
PolytopeMeasure measurePolytope(const Polytope& p, WorkerPool& workers, const Checkpoint& checkpoint = {});

} // namespace zregion
