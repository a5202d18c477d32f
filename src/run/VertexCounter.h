#pragma once

#include "run/FacetSink.h"
#include "run/VertexIdSet.h"

#include <cstddef>

namespace zregion {

// A sink that keeps of the facets only the distinct vertices' ids, for a
// summary of a region: its facets, vertices, volume and barycentre.
class VertexCounter : public FacetSink {
public:
    // A walk started again counts afresh.
    void start() override { ids_ = VertexIdSet{}; }
    // One-point facets are no faces of the polytope, and their point is a vertex of its neighbours.
    void take(std::vector<PolytopeFacet>& block) override;
    void end(std::size_t) override {}
    std::size_t vertices() const { return ids_.size(); }

private:
    VertexIdSet ids_;
};

} // namespace zregion
