#include "run/VertexCounter.h"

namespace zregion {

void VertexCounter::take(std::vector<PolytopeFacet>& block) {
    bool added = false;
    for (const PolytopeFacet& f : block) {
        if (f.onePoint) continue;
        for (std::size_t v = 0; v < f.vertices.size(); ++v) table_.numberOf(VertexTable::idOf(f, v), added);
    }
}

} // namespace zregion
