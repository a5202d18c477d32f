#pragma once

#include "run/Polytope.h"
#include "run/PolytopeMeasure.h"
#include "run/RegionRun.h"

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
};

} // namespace zregion::cli
