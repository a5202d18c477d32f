#pragma once

#include "check/CoordinateColumns.h"

#include <cstddef>
#include <vector>

namespace zregion {

// Every pass sums a projection u . x coordinate by coordinate from the
// first, as a loop over one point's coordinates does, so a point projects to
// the same number in each of them.

struct RankedProjection {
    double value = 0;
    std::size_t point = 0;
};

// The projections of the points on one side of a split window (lo, hi]
// and those within it, from one pass over the points.
struct SplitTally {
    std::size_t above = 0;   // projections greater than hi
    double sumAbove = 0;
    std::vector<RankedProjection> within;  // lo < value <= hi, in the points' order
};

// out gets one projection per point.
void projectColumns(const CoordinateColumns& points, const double* u, std::vector<double>& out);

// Minus infinity when no projection is a number.
double largestProjectionOf(const CoordinateColumns& points, const double* u);

void tallySplit(const CoordinateColumns& points, const double* u, double lo, double hi, SplitTally& tally);

} // namespace zregion
