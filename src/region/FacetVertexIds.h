#pragma once

#include "geometry/VertexId.h"
#include "region/Facet.h"
#include "region/FacetVertices.h"
#include "region/RegionState.h"

#include <vector>

namespace zregion {

// The identity of each vertex the assembly gives a facet: the set of points
// it weighs fully and the one it weighs partly, as sums of tags, so that the
// same vertex reached from several facets has the same id.
template <class T>
class FacetVertexIds {
public:
    using FacetT = BasicFacet<T>;

    explicit FacetVertexIds(const RegionState<T>& state) : state(state) {}

    // Whether the weights let the vertices have ids.
    bool givesVertexIds() const;
    // The id of every vertex the assembly gives the facet, in the same
    // order; empty when the facet gets no vertices.
    std::vector<VertexId> vertexIds(const FacetT& facet) const;
    // The same into s.ids, from the ordering the assembly left in s.order.
    void vertexIdsInto(const FacetT& facet, FacetVertices<T>& s) const;

private:
    const RegionState<T>& state;
};

extern template class FacetVertexIds<float>;
extern template class FacetVertexIds<double>;

} // namespace zregion
