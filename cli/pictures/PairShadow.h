#pragma once

#include "pictures/ConvexHull2D.h"
#include "run/Polytope.h"
#include "run/RegionRun.h"
#include "run/Sample.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace zregion::cli {

// The regions of the data's columns (i, j) at each depth level. A region is
// the image of a set of weights under the data, so its shadow on
// coordinates (i, j) is the region of those two columns: a picture draws the
// shadows exactly from plane computations, without the d-dimensional region.
struct PairShadow {
    std::size_t i = 0, j = 0;
    // One polygon per level, counter-clockwise, in data coordinates.
    std::vector<std::vector<Point2>> polygons;
};

// The region of a sample of two columns at level k (an index into the
// caller's levels): the tool hands the computation it runs for a level.
using ShadowComputation = std::function<RunResult(const Sample& pair, std::size_t level)>;

// The columns i and j of the sample, with their names and float values.
Sample columnPair(const Sample& sample, std::size_t i, std::size_t j);

// A plane region as a polygon: the hull of its facets' vertices.
std::vector<Point2> regionPolygon(const std::vector<PolytopeFacet>& facets);
// A region's vertices projected onto coordinates (i, j), and their hull.
std::vector<Point2> projectedPolygon(const Polytope& p, std::size_t i, std::size_t j);

// The shadows on every pair i < j, in the order (0, 1), (0, 2), ..., (1, 2), ...
std::vector<PairShadow> everyPairShadow(const Sample& sample, std::size_t levels, const ShadowComputation& compute);

// Whether the point lies in the convex polygon or within `tolerance` of its edges.
bool polygonContains(const std::vector<Point2>& polygon, Point2 p, double tolerance);

} // namespace zregion::cli
