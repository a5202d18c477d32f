#pragma once

#include "check/PolytopeFacet.h"
#include "geometry/Tolerances.h"
#include "geometry/WorkerPool.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

struct CheckSettings {
    // Random unit directions in which the support function is compared with the vertices.
    int directions = 1000;
    std::uint64_t seed = 1;
    // The region was computed from points moved by up to this fraction of
    // each coordinate's spread (a joggle): the support function may differ by
    // sqrt(d) times as much, which the offset and direction tests allow for.
    double pointMove = 0;
    // The worst deviation allowed, as a fraction of the data's spread:
    // singleCheckBound for a region computed in single precision.
    double bound = doubleCheckBound;
    // The caller's threads, which share the facets; one thread when unset. The
    // report is the same for any count.
    WorkerPool* workers = nullptr;
};

// Every deviation is measured in the frame in which each coordinate of the
// data spans 1 (its range), so it reads as a fraction of the data's spread
// whatever the units of the coordinates.
struct CheckReport {
    bool passed = false;
    // The largest of the four deviations below.
    double worstDeviation = 0;
    // The bound the deviations were held to: bound + sqrt(d) * pointMove.
    double bound = 0;
    // Largest |offset - h(u)| of a facet, u its outward normal.
    double offsetDeviation = 0;
    // Largest distance of a facet's vertex from the facet's hyperplane.
    double planeDeviation = 0;
    // Largest excess of a vertex over the inequality of any facet.
    double containmentDeviation = 0;
    // Largest |h(u) - max over the vertices of u . v| over the random directions.
    double directionDeviation = 0;
    std::size_t facetsChecked = 0;   // the facets that are one point are not
    std::size_t distinctVertices = 0;
    std::size_t directionsChecked = 0;
};

// Verifies a region against the data alone, through their support function
// h: it knows nothing of how the facets were found. Facets that are one point
// take part only with their vertex. An empty facet list, a facet without
// vertices or a value that is not finite fails the check.
CheckReport checkRegion(const std::vector<std::vector<double>>& points, double alpha,
                        const std::vector<PolytopeFacet>& facets, const CheckSettings& settings = {});

} // namespace zregion
