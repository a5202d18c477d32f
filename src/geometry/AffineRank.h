#pragma once

#include "geometry/Tolerances.h"

#include <vector>

namespace zregion {

// The dimension of the affine hull of the points, in double precision: a
// direction counts when the points extend along it by more than relTol times
// their largest extent from their mean.
int affineRank(const std::vector<std::vector<double>>& points, double relTol = rankTolerance);

// The affine rank once every coordinate is scaled to a range of 1, so that
// the answer does not depend on the units of the coordinates: only data that
// are flat in every such scaling count as flat. Points of unequal dimension
// span nothing.
int spannedDimension(const std::vector<std::vector<double>>& points, double relTol);

} // namespace zregion
