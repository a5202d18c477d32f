#pragma once

#include "region/RegionStatus.h"

#include <cstdint>
#include <vector>

namespace zregion {

// Whether the points, their count, dimension and depth level are fit for a
// computation, tested in the calculator's order.
RegionStatus sampleStatus(const std::vector<std::vector<double>>& points, std::int32_t d, std::int32_t n,
                          double alpha);

} // namespace zregion
