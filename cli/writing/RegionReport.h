#pragma once

#include "run/Polytope.h"
#include "run/PolytopeMeasure.h"
#include "run/RegionRun.h"

#include <cstddef>

namespace zregion::cli {

// Everything the writers and the picture need of one depth level.
struct RegionReport {
    // The depth level as asked for; a raw run's result holds its float rounding.
    double alpha = 1;
    RunResult result;
    // Built only for the outputs that need distinct vertices (all but dat) and the picture.
    Polytope polytope;
    bool hasPolytope = false;
    PolytopeMeasure measure;  // filled only for the outputs that report it
    // The result's facets, counted before the polytope takes them.
    std::size_t facetCount = 0;
    std::size_t onePointCount = 0;
    // The distinct vertices of a region written as its facets arrived, which has no polytope.
    std::size_t streamedVertices = 0;
};

} // namespace zregion::cli
