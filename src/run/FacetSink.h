#pragma once

#include "check/PolytopeFacet.h"

#include <cstddef>
#include <vector>

namespace zregion {

// Takes a run's facets in absolute coordinates as they are assembled, a
// block at a time in the walk's order, on the calling thread; a run that
// hands its facets to a sink keeps none of them. A run that is restarted
// (a joggle after a tie) hands out only the facets of its last walk.
class FacetSink {
public:
    virtual ~FacetSink() = default;
    // Told once, before the first block, how many facets will come.
    virtual void start(std::size_t facetCount) = 0;
    virtual void take(std::vector<PolytopeFacet>& block) = 0;
};

} // namespace zregion
