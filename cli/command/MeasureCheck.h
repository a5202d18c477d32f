#pragma once

#include "check/MeasureCheckReport.h"
#include "run/Polytope.h"
#include "run/PolytopeMeasure.h"

namespace zregion::cli {

// Compares the measure of a polytope from its facets with qhull's convex hull
// of its vertices, which knows nothing of the facets.
MeasureCheckReport checkMeasure(const Polytope& p, const PolytopeMeasure& measure, double bound = measureCheckBound);

} // namespace zregion::cli
