#pragma once

#include "check/PolytopeFacet.h"
#include "geometry/PointSet.h"
#include "region/Facet.h"

#include <list>
#include <vector>

namespace zregion {

// Gives every facet the outward unit normal of the
// hyperplane through its defining points, solved in double precision from
// the points the walk named them in, in place of the normal the walk carried
// from facet to facet. A single-precision walk lets those normals drift by
// far more than its vertices err, so a facet is judged at the normal its
// defining set gives it. Returns false when the defining set of a facet that
// is not one point spans no hyperplane.
bool setDefiningNormals(std::vector<PolytopeFacet>& absolute, const std::list<BasicFacet<float>>& facets,
                        const BasicPointSet<float>& points);

// A facet that is one point lies where the d defining points are tied at
// the edge of the whole weight total w: the w points strictly beyond their
// hyperplane carry all the weight, or the w - d beyond and the d on it. A
// walk that admits another split lists a vertex as a facet that is none.
// The normals are the defining ones (setDefiningNormals).
bool onePointSplitsHold(const std::vector<PolytopeFacet>& absolute, const std::list<BasicFacet<float>>& facets,
                        const BasicPointSet<float>& points, double w);

} // namespace zregion
