#pragma once

#include <cstddef>
#include <cstdint>

namespace zregion {

// A guess of how many facets the region of depth alpha of n points in d
// dimensions has, before the walk counts them: about a multiple of the
// (d - 1)-subsets of the points that falls off as alpha leaves the middle,
// with the facets of one point that a whole n alpha adds, fitted to samples
// of d = 2 to 6 (gaussian, uniform and heavy-tailed clouds). Within a factor
// of about 1.3 there, so the number of digits of the count is mostly right;
// it only saves work, never decides an output.
std::size_t guessedFacetCount(std::int32_t d, std::int64_t n, double alpha);

} // namespace zregion
