#pragma once

#include <string>
#include <vector>

namespace zregion::cli {

// Maps a data interval linearly onto a pixel interval (which may run backwards, as y does).
struct LinearScale {
    double lo = 0, hi = 1;
    double from = 0, to = 1;
    double operator()(double v) const { return from + (v - lo) / (hi - lo) * (to - from); }
};

// The data range of one coordinate widened by a margin, never empty.
struct Range {
    double lo = 0, hi = 1;
};
Range paddedRange(const std::vector<double>& values, double margin = 0.04);

// Round tick values (1, 2 or 5 times a power of ten apart) inside [lo, hi].
struct Ticks {
    std::vector<double> values;
    double step = 1;
};
Ticks niceTicks(double lo, double hi, int wanted = 5);
// The labels of an axis's ticks, all in one style: plain decimals with as
// many digits as the step needs, or, for very large or very small values, a
// mantissa times the same power of ten ("1.5×10⁶"). "-0" never appears.
std::vector<std::string> tickLabels(const Ticks& ticks);

} // namespace zregion::cli
