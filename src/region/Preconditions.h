#pragma once

#include "geometry/AffineRank.h"
#include "geometry/Point.h"
#include "geometry/Tolerances.h"
#include "region/RegionStatus.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace zregion {

// The facts a computation needs before it starts, each decided here alone:
// the calculator, the tool's pipeline and its reader ask the same functions.
constexpr std::int64_t smallestDimension = 2;
// Coordinates beyond this magnitude are refused with the infinite ones: an
// offset, a sum of d products of a unit normal and a vertex, would overflow.
constexpr double largestCoordinate = 1e300;

// DimensionTooSmall below smallestDimension.
RegionStatus dimensionStatus(std::int64_t d);
// DepthOutOfRange unless alpha lies in (0, 1]; not a number lies nowhere.
RegionStatus depthLevelStatus(double alpha);
// TooFewPoints unless n > d.
RegionStatus pointCountStatus(std::int64_t n, std::int64_t d);
// SinglePoint when k = trunc(n * alpha) reaches n: every vertex is the mean;
// DepthOutOfRange when n * alpha is no normal double, too small to divide by.
RegionStatus weightStatus(std::int64_t n, double alpha);

// What the preconditions found: a status, and the dimension the points span
// (known once everything before the rank test passed, 0 before).
struct Preconditions {
    RegionStatus status = RegionStatus::Ok;
    std::int32_t spannedDimension = 0;
};

inline const std::vector<double>& coordinatesOf(const std::vector<double>& x) { return x; }
template <class T>
const std::vector<T>& coordinatesOf(const BasicPoint<T>& p) {
    return p.coords;
}

inline bool hasDimension(const std::vector<double>& x, std::int32_t d) { return std::int64_t(x.size()) == d; }
template <class T>
bool hasDimension(const BasicPoint<T>& p, std::int32_t d) {
    return p.dim == d && std::int64_t(p.coords.size()) == d;
}

// Everything but the rank, in the order in which a user would want to hear of it.
template <class Points>
RegionStatus shapeStatus(std::int32_t d, std::int32_t n, double alpha, const Points& points) {
    for (RegionStatus s : {dimensionStatus(d), depthLevelStatus(alpha), pointCountStatus(n, d)})
        if (s != RegionStatus::Ok) return s;
    if (std::int64_t(points.size()) != n) return RegionStatus::ShortCloud;
    for (const auto& p : points)
        if (!hasDimension(p, d)) return RegionStatus::ShortCloud;
    for (const auto& p : points)
        for (auto c : coordinatesOf(p))
            if (!(std::fabs(double(c)) <= largestCoordinate)) return RegionStatus::NotFinite;
    return weightStatus(n, alpha);
}

// The whole test before a computation in the number type T: the shape of the
// data, then whether the points span d dimensions.
template <class T, class Points>
Preconditions preconditionsOf(std::int32_t d, std::int32_t n, double alpha, const Points& points) {
    Preconditions result;
    result.status = shapeStatus(d, n, alpha, points);
    if (result.status != RegionStatus::Ok) return result;
    std::vector<std::vector<double>> rows;
    rows.reserve(points.size());
    for (const auto& p : points) rows.emplace_back(coordinatesOf(p).begin(), coordinatesOf(p).end());
    result.spannedDimension = spannedDimension(rows, flatTolerance<T>());
    if (result.spannedDimension < d) result.status = RegionStatus::Flat;
    return result;
}

} // namespace zregion
