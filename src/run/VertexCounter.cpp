/*
 * Puts the vertex ids of facets that are not one-point into a set, so shared vertices count once.
 */
#include "run/VertexCounter.h"

#include "run/VertexTable.h"

namespace zregion {

void VertexCounter::take(std::vector<PolytopeFacet>& block) {
    for (const PolytopeFacet& f : block) {
        if (f.onePoint) continue;
        for (std::size_t v = 0; v < f.vertices.size(); ++v) ids_.insert(VertexTable::idOf(f, v));
    }
}

} // namespace zregion
