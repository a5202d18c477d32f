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
// A tick's label with as many digits as the step needs, "-0" never.
std::string tickLabel(double value, double step);

} // namespace zregion::cli
