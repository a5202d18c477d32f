#pragma once

#include "check/VertexRows.h"
#include "geometry/VertexId.h"

#include <vector>

namespace zregion {

// One facet of the polytope in absolute coordinates.
struct PolytopeFacet {
    std::vector<double> normal;                 // outward, unit length
    double offset = 0;                          // normal . x = offset on the facet
    VertexRows vertices;                        // in the computation's order, repeats included
    bool onePoint = false;                      // all vertices coincide: no facet of the polytope
    // Which data points each vertex averages, one per vertex; empty when not known.
    std::vector<VertexId> vertexIds;
};

} // namespace zregion
