#pragma once

#include "run/PrincipalFrame.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace zregion {

// The frame in which a polytope is measured: every coordinate centred on the
// middle of its vertices' range and scaled by a power of two to a half-range
// in [1, 2). Far from the origin, a face's vertices then differ by more than
// their rounding, and tiny or huge ranges neither underflow nor overflow in
// the products of the measure; the powers of two make the scaling exact, so
// the volume maps back by their product alone. Vertices thin along a
// direction no axis follows are then taken to their principal axes too, where
// that thin extent is not lost in the rounding of the others.
class MeasureFrame {
public:
    // False when a coordinate of the vertices has no extent or is not finite.
    static bool of(const std::vector<std::vector<double>>& vertices, std::size_t d, MeasureFrame& frame);

    std::vector<double> map(const std::vector<double>& x) const;
    // A unit normal of the hyperplanes through mapped points, unit again.
    std::vector<double> mapNormal(const std::vector<double>& normal) const;
    std::vector<double> restorePoint(const std::vector<double>& y) const;
    // A volume in the frame times the determinant of the map back; 0 or
    // infinite when the true volume lies outside the range of a double.
    double restoreVolume(double volume) const;

private:
    std::vector<double> centre_;
    std::vector<int> exponent_;  // x = centre + y * 2^exponent
    std::optional<PrincipalFrame> thin_;

    std::vector<double> scaled(const std::vector<double>& x) const;
    std::vector<double> unscaled(const std::vector<double>& y) const;
};

} // namespace zregion
