/*
 * Turns data values into an axis: a padded range, round tick values in it and their labels. The
 * step that niceTicks chooses travels with the values, because tickLabels derives the number of
 * decimals and the notation from it.
 */
#include "pictures/PlotScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zregion::cli {

Range paddedRange(const std::vector<double>& values, double margin) {
    if (values.empty()) return {};
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    double width = *hi - *lo;
    // Equal values still need an interval: all at 5 give width 0.5, and a margin of 0.04 then
    // gives 4.98 to 5.02.
    if (!(width > 0)) width = std::max(std::fabs(*lo), 1.0) * 0.1;
    return Range{*lo - margin * width, *hi + margin * width};
}

Ticks niceTicks(double lo, double hi, int wanted) {
    Ticks t;
    // The logarithm needs hi above lo. From 0 to 10 with 5 wanted, raw is 2.5, power 1 and the
    // step 2, hence six ticks: `wanted` guides the spacing and is no strict limit.
    const double raw = (hi - lo) / std::max(wanted - 1, 1);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    t.step = (fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10) * power;
    // Counting from an integer multiple keeps the values free of accumulated error.
    for (double k = std::ceil(lo / t.step - 1e-9); k * t.step <= hi + 1e-9 * t.step; k += 1)
        t.values.push_back(k * t.step);
    return t;
}

namespace {

std::string superscript(int exponent) {
    static const char* const digits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string text = exponent < 0 ? "⁻" : "";
    for (char c : std::to_string(std::abs(exponent))) text += digits[c - '0'];
    return text;
}

// A typographic minus sign, as printed figures use, instead of the hyphen.
std::string withMinusSign(std::string label) {
    if (!label.empty() && label[0] == '-') label = "\u2212" + label.substr(1);
    return label;
}

std::string fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// The small addend keeps a power of ten from losing one when its logarithm rounds just below a
// whole number.
int decimalExponent(double v) { return int(std::floor(std::log10(v) + 1e-9)); }

} // namespace

std::vector<std::string> tickLabels(const Ticks& ticks) {
    double largest = 0;
    for (double v : ticks.values) largest = std::max(largest, std::fabs(v));
    const int stepExponent = decimalExponent(ticks.step);
    const bool scientific = largest >= 1e6 || stepExponent < -4;
    const int power = scientific ? decimalExponent(std::max(largest, ticks.step)) : 0;
    // A largest tick of 2e6 with step 5e5 has power 6 and step exponent 5, so one decimal.
    const int decimals = std::max(0, power - stepExponent);
    std::vector<std::string> labels;
    for (double v : ticks.values) {
        // A tick that rounding left a hair from zero could otherwise print with a sign or as a
        // tiny number.
        if (std::fabs(v) < ticks.step * 1e-6) {
            labels.push_back("0");
        } else if (scientific) {
            labels.push_back(withMinusSign(fixed(v / std::pow(10.0, power), decimals)) + "×10" + superscript(power));
        } else {
            labels.push_back(withMinusSign(fixed(v, std::max(0, -stepExponent))));
        }
    }
    return labels;
}

} // namespace zregion::cli
