#pragma once

#include "geometry/Checkpoint.h"
#include "geometry/WorkerPool.h"
#include "run/RegionRun.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

struct PolytopeFace {
    std::vector<double> normal;  // outward, unit length
    double offset = 0;           // normal . x = offset on the face
    // Indices into Polytope::vertices, each vertex once; in cyclic order
    // (counter-clockwise seen from outside) when the polytope is 3-dimensional.
    std::vector<std::size_t> vertices;
};

// The region as a polytope: its distinct vertices, each once, and its facets,
// which refer to the vertices by index.
struct Polytope {
    std::int32_t d = 0;
    std::vector<std::vector<double>> vertices;
    std::vector<PolytopeFace> faces;
};

// The computation lists a vertex once in every facet it belongs to, and
// several times within a facet when the weights allow it. Vertices are one
// when they average the same data points (the facets' vertexIds); facets
// without ids fall back on coordinates that agree within rounding. One-point
// facets, facets left with fewer than d distinct vertices and repeats of a
// facet are no facets of the polytope and are left out.
Polytope buildPolytope(const RunResult& result);
// The same from facets no longer needed: each facet's arrays are freed as the
// polytope takes what it needs of it, and the result is left without facets,
// so the two are never held whole at once. The checkpoint is passed every
// few thousand facets.
Polytope buildPolytope(RunResult&& result, const Checkpoint& checkpoint = {});

// Puts a face of a 3-dimensional polytope in cyclic order, counter-clockwise
// seen from outside.
void orderCyclically(const Polytope& p, PolytopeFace& f);

// The vertices of a polygon (d = 2) counter-clockwise, as indices into
// p.vertices; empty for other dimensions.
std::vector<std::size_t> polygonRing(const Polytope& p);

// Volume and centroid of the polytope from its own facets, measured in a
// frame about the vertices (MeasureFrame) and mapped back: cones from an
// interior point over the facets, each facet measured within its hyperplane
// the same way over its own facets, down to the edges. The workers share the
// facets; the result is the same for any number of them. The checkpoint is
// passed between blocks of facets.
PolytopeMeasure measurePolytope(const Polytope& p, WorkerPool& workers, const Checkpoint& checkpoint = {});

} // namespace zregion
