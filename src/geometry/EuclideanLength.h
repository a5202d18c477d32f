#pragma once

#include <algorithm>
#include <cmath>
#include <span>

namespace zregion {

// The length of a vector whose squares may overflow or underflow, such as a
// normal divided by the scales of data near the limits of a double. Where the
// sum of squares is safe it is the plain one, so ordinary vectors keep their bits.
inline double euclideanLength(std::span<const double> v) {
    double squares = 0;
    for (double c : v) squares += c * c;
    if (squares > 1e-280 && squares < 1e280) return std::sqrt(squares);
    double top = 0;
    for (double c : v) top = std::max(top, std::fabs(c));
    if (!(top > 0) || !std::isfinite(top)) return std::sqrt(squares);
    double scaled = 0;
    for (double c : v) scaled += (c / top) * (c / top);
    return top * std::sqrt(scaled);
}

} // namespace zregion
