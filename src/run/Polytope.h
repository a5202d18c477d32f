#pragma once

#include "run/RegionRun.h"

#include <cstddef>
#include <vector>

namespace zregion {

struct PolytopeFace {
    std::vector<double> normal;  // outward, unit length
    double offset = 0;
    // Indices into Polytope::vertices, each vertex once; in cyclic order
    // (counter-clockwise seen from outside) when the polytope is 3-dimensional.
    std::vector<std::size_t> vertices;
};

// The region as a polytope: its distinct vertices and its proper faces, the
// facets that are one point left out.
struct Polytope {
    std::int32_t d = 0;
    std::vector<std::vector<double>> vertices;
    std::vector<PolytopeFace> faces;
};

// Vertices closer than mergeTolerance in every coordinate are taken as one:
// the computation repeats a vertex within a facet and across facets with
// rounding differences of the order of the precision.
Polytope buildPolytope(const RunResult& result, double mergeTolerance);

// The largest coordinate range of the data, 1 when all points coincide.
double dataSpread(const std::vector<std::vector<double>>& points);

} // namespace zregion
