#pragma once

#include "geometry/Tolerances.h"

#include <cstddef>
#include <vector>

namespace zregion {

// The affine map x' = (x - centre) / scale, coordinate by coordinate. The
// trimmed region is affine equivariant, so a region computed on mapped data
// maps back exactly: vertices by restorePoint, normals by restoreNormal.
struct Standardisation {
    // The range that the double-precision computations give every coordinate,
    // times its rangeFactor.
    static constexpr double standardRange = zregion::standardRange;

    std::vector<double> centre;
    std::vector<double> scale;

    // The map that changes nothing.
    static Standardisation identity(std::size_t d);
    // Centres every coordinate on its mean and scales its range to
    // targetRange times rangeFactor(j); a coordinate without extent is only
    // centred.
    static Standardisation of(const std::vector<std::vector<double>>& points, double targetRange);
    // Between 1 and 1.25, a different value for every coordinate: with one
    // range for all, a point that is smallest in every coordinate and one that
    // is largest would differ by a multiple of (1, ..., 1), and the hyperplanes
    // through both have normals whose coordinates sum to 0, which the normal
    // solve (coordinates summing to 1) cannot scale.
    static double rangeFactor(std::size_t j);

    std::vector<double> apply(const std::vector<double>& x) const;
    // Coordinate j of restorePoint and of restoreNormal, for callers that
    // map into storage of their own without a vector per point.
    double restoreCoordinate(std::size_t j, double y) const { return y * scale[j] + centre[j]; }
    double restoreNormalCoordinate(std::size_t j, double normal) const { return normal / scale[j]; }
    std::vector<double> restorePoint(const std::vector<double>& y) const;
    // A normal n' of u . x' = b maps to n / scale, coordinate by coordinate; not made unit.
    std::vector<double> restoreNormal(const std::vector<double>& normal) const;
};

} // namespace zregion
