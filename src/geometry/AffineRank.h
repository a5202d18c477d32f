#pragma once

#include <vector>

namespace zregion {

// The dimension of the affine hull of the points, in double precision: a
// direction counts when the points extend along it by more than relTol times
// their largest extent from their mean.
int affineRank(const std::vector<std::vector<double>>& points, double relTol = 1e-7);

} // namespace zregion
