#pragma once

#include "data/TrimmedRegion.h"

#include <cstddef>
#include <vector>

namespace zregion {

// How many of the region's float vertices print, in the library's six-digit
// text, the same as another that lies apart from them: that differs in some
// coordinate i by more than share times ranges[i]. The text then cannot tell
// them apart, as far from the origin, where six digits are coarser than the
// region (1e6 + x prints as 1e+06 for every x below 0.5). Vertices closer
// than that are one vertex in the float rounding of the walks that reach it
// from different facets.
std::size_t verticesPrintedAlike(const TrimmedRegion& region, const std::vector<double>& ranges, double share);

} // namespace zregion
