#pragma once

#include "check/PolytopeFacet.h"

#include <cstddef>
#include <vector>

namespace zregion {

// Takes a run's facets in absolute coordinates as they are assembled, a
// block at a time in the walk's order, on the calling thread; a run that
// hands its facets to a sink keeps none of them. The blocks come while the
// walk runs, before the run knows whether it keeps them: a run that is
// restarted (a joggle after a tie) starts the sink again, which drops what it
// took before, and only a run that succeeds ends it.
class FacetSink {
public:
    virtual ~FacetSink() = default;
    // Told before the first block of every walk.
    virtual void start() = 0;
    virtual void take(std::vector<PolytopeFacet>& block) = 0;
    // Told once, after the last block, when the facets taken since the last
    // start are the region's, with their count.
    virtual void end(std::size_t facetCount) = 0;
};

} // namespace zregion
