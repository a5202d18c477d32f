#pragma once

#include "check/PolytopeFacet.h"
#include "geometry/Checkpoint.h"
#include "geometry/WorkerPool.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace zregion {

// The test every region of the precise mode passes before it is returned:
// each facet's numbers are finite, and each facet's offset is the data's
// support value at its normal, so its hyperplane touches the region. One
// selection per facet; the vertex and direction tests of checkRegion are
// left to an explicit check.
struct FacetOffsetReport {
    bool passed = false;
    // Largest |offset - h(u)|, in the frame in which every coordinate of the
    // data spans 1, so it reads as a fraction of the data's spread.
    double worstDeviation = 0;
    double bound = 0;
    std::size_t facetsChecked = 0;
    // Facets with a normal, offset or vertex that is not finite, or no vertex.
    std::size_t notFinite = 0;
    // Finite facets whose offset deviates beyond the bound.
    std::size_t offsetFailures = 0;
    // Facets whose support value took a selection over all the points
    // rather than a look at the few near the level of its named point
    // (PolytopeFacet::levelPoint) or of a similar facet.
    std::size_t fullSelections = 0;
    // Position in the facet list of the first facet that failed either way.
    std::size_t firstFailure = std::numeric_limits<std::size_t>::max();
};

// An empty facet list fails. Facets that are one point are tested for finite
// numbers only, as checkRegion does. The workers share the facets; the
// report is the same for any count.
// The checkpoint is passed between blocks of facets.
FacetOffsetReport checkFacetOffsets(const std::vector<std::vector<double>>& points, double alpha,
                                    const std::vector<PolytopeFacet>& facets, double bound, WorkerPool& workers,
                                    const Checkpoint& checkpoint = {});

// The same test held to every vertex instead of the facet's mean height: a
// facet's deviation is the largest |u . v - h(u)| of its vertices v. A walk
// whose normals drifted can leave a facet's mean height near h(u) while some
// of its vertices lie off the supporting hyperplane. A one-point facet is
// held to it too: its point is the region's extreme point at its normal.
FacetOffsetReport checkFacetVertices(const std::vector<std::vector<double>>& points, double alpha,
                                     const std::vector<PolytopeFacet>& facets, double bound, WorkerPool& workers);

} // namespace zregion
