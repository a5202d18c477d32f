#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace zregion {

// Whether points lie in a convex polytope given by its facets' inequalities
// normal . x <= offset. A point counts as inside when it exceeds no
// inequality by more than `tolerance`, measured, as the region checks
// measure, in the frame in which every coordinate of the polytope's vertices
// spans 1, so the answer does not depend on the units of the coordinates.
// Rows are d coordinates each; a polytope without facets holds no point.
std::vector<bool> insideFacets(std::span<const double> normals, std::span<const double> offsets,
                               std::span<const double> vertices, std::span<const double> points, std::size_t d,
                               double tolerance);

} // namespace zregion
