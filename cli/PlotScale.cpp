/*
 * Chooses axis ranges, tick positions and tick labels. The step found by niceTicks should also be
 * passed to tickLabel, which derives the number of digits from it.
 */
#include "PlotScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zregion::cli {

Range paddedRange(const std::vector<double>& values, double margin) {
    if (values.empty()) return {};
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    double width = *hi - *lo;
    // Equal values get an artificial width, so a LinearScale built on the range does not divide by
    // zero. If all are 50, the width is 5 and a margin of 0.04 gives [49.8, 50.2].
    if (!(width > 0)) width = std::max(std::fabs(*lo), 1.0) * 0.1;
    return Range{*lo - margin * width, *hi + margin * width};
}

Ticks niceTicks(double lo, double hi, int wanted) {
    Ticks t;
    // Requires hi > lo for the logarithm. For 0 to 10 with 5 wanted, raw is 2.5 and the step 2,
    // which yields six ticks.
    const double raw = (hi - lo) / std::max(wanted - 1, 1);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    t.step = (fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10) * power;
    // Counting from an integer multiple keeps the values free of accumulated error.
    for (double k = std::ceil(lo / t.step - 1e-9); k * t.step <= hi + 1e-9 * t.step; k += 1)
        t.values.push_back(k * t.step);
    return t;
}

std::string tickLabel(double value, double step) {
    if (std::fabs(value) < step * 1e-6) return "0";
    const double magnitude = std::max(std::fabs(value), step);
    // Significant digits down to the step's place: 250000 with step 50000 needs two, "2.5e+05".
    const int digits = std::max(1, int(std::floor(std::log10(magnitude)) - std::floor(std::log10(step) + 1e-9)) + 1);
    char buffer[48];
    if (magnitude >= 1e5 || magnitude < 1e-3)
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    else
        std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, -int(std::floor(std::log10(step) + 1e-9))), value);
    // A typographic minus sign, as printed figures use, instead of the hyphen.
    std::string label(buffer);
    if (!label.empty() && label[0] == '-') label = "\u2212" + label.substr(1);
    return label;
}

} // namespace zregion::cli
