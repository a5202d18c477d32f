#pragma once

#include "geometry/VertexId.h"

#include <cstdint>
#include <vector>

namespace zregion {

// One facet's vertices as the assembly gives them, and the working arrays it
// reuses from facet to facet: a thread keeps one, so a facet costs no allocation.
template <class T>
struct FacetVertices {
    // d coordinates per vertex, one vertex after another, in the assembly's order.
    std::vector<T> coords;
    // One per vertex in the same order; empty when the weights give the vertices no ids.
    std::vector<VertexId> ids;
    // The facet's ordering of the points (below, defining set, above).
    std::vector<std::int32_t> order;
    std::vector<std::int32_t> combination;
    std::vector<char> selected;
    // The id tag of every point, made once.
    std::vector<std::uint64_t> tags;

    std::size_t count(std::int32_t d) const { return d > 0 ? coords.size() / std::size_t(d) : 0; }
};

} // namespace zregion
