/*
 * Derives a shift and a scale for each coordinate from the data, then applies or inverts them.
 * Points go back by multiplying and shifting, but normals by dividing alone: u . ((x - centre) /
 * scale) is (u / scale) . x less a constant, so the centre affects only the offset.
 */
#include "geometry/Standardisation.h"

#include <algorithm>
#include <cmath>

namespace zregion {

Standardisation Standardisation::identity(std::size_t d) {
    return Standardisation{std::vector<double>(d, 0.0), std::vector<double>(d, 1.0)};
}

Standardisation Standardisation::of(const std::vector<std::vector<double>>& points, double targetRange) {
    const std::size_t d = points.empty() ? 0 : points.front().size();
    Standardisation s = identity(d);
    for (std::size_t j = 0; j < d; ++j) {
        // Reached only when d > 0, so front() exists; every point must have at least d
        // coordinates.
        double sum = 0, lo = points.front()[j], hi = lo;
        for (const auto& x : points) {
            sum += x[j];
            lo = std::min(lo, x[j]);
            hi = std::max(hi, x[j]);
        }
        s.centre[j] = sum / double(points.size());
        // Values from 0 to 500 with targetRange 1000 and factor 1 give scale 0.5, so they map to a
        // span of 1000. Without extent the scale stays 1, not a zero divisor.
        if (hi > lo) s.scale[j] = (hi - lo) / (targetRange * rangeFactor(j));
    }
    return s;
}

double Standardisation::rangeFactor(std::size_t j) {
    // The fractional parts of multiples of the golden ratio are all distinct,
    // and no two of their ratios are simple fractions.
    constexpr double goldenFraction = 0.6180339887498949;
    const double step = double(j) * goldenFraction;
    // For j = 2 the step is about 1.236, its fraction 0.236 and the factor 1.059.
    return 1.0 + 0.25 * (step - std::floor(step));
}

std::vector<double> Standardisation::apply(const std::vector<double>& x) const {
    std::vector<double> y(centre.size());
    for (std::size_t j = 0; j < y.size(); ++j) y[j] = (x[j] - centre[j]) / scale[j];
    return y;
}

std::vector<double> Standardisation::restorePoint(const std::vector<double>& y) const {
    std::vector<double> x(centre.size());
    for (std::size_t j = 0; j < x.size(); ++j) x[j] = restoreCoordinate(j, y[j]);
    return x;
}

std::vector<double> Standardisation::restoreNormal(const std::vector<double>& normal) const {
    std::vector<double> u(scale.size());
    for (std::size_t j = 0; j < u.size(); ++j) u[j] = restoreNormalCoordinate(j, normal[j]);
    return u;
}

} // namespace zregion
