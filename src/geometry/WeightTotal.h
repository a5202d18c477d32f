#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace zregion {

// The weight total n * alpha of a vertex. A depth level written in decimal
// gives a product a few units in the last place off the whole number it
// means (0.28 * 25 is 7.000000000000001, 0.58 * 50 is 28.999999999999996),
// and a whole weight total is what gives a region its one-point facets, so
// such a product counts as that whole number: in the computation, its
// one-point flag and its checks alike.
inline double weightTotalOf(std::int64_t n, double alpha) {
    const double w = double(n) * alpha;
    const double whole = std::round(w);
    const double slack = 4.0 * std::numeric_limits<double>::epsilon() * std::fabs(whole);
    return std::fabs(w - whole) <= slack ? whole : w;
}

} // namespace zregion
