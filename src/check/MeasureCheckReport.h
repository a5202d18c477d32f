#pragma once

#include <cstddef>

namespace zregion {

// The volume and barycentre measured from the facets against an independent
// measure of the hull of the region's vertices. Both are computed in double
// precision on the same vertices in a frame of unit ranges, where they agree
// to about 1e-13 when right; a facet left out or measured twice moves them by
// a part of the whole. The vertices of a single-precision region lie on their
// facets only to float rounding, which both measures see differently: 1e-7 measured.
constexpr double measureCheckBound = 1e-9;
constexpr double singleMeasureCheckBound = 1e-5;

struct MeasureCheckReport {
    // False when the hull could not be measured; the measure is then not checked.
    bool compared = false;
    bool passed = false;
    // |log(volume / hull volume)|: the relative deviation.
    double volumeDeviation = 0;
    // Largest barycentre deviation as a fraction of the vertices' range in a coordinate.
    double barycentreDeviation = 0;
    double bound = measureCheckBound;
    std::size_t vertices = 0;
    // Both agree that the volume lies beyond the range of a double, so there is none to compare.
    bool beyondRange = false;
};

} // namespace zregion
