#pragma once

#include "geometry/Point.h"
#include "region/Facet.h"
#include "region/RegionStatus.h"

#include <cstdint>
#include <list>
#include <vector>

namespace zregion {

// The region of a data set computed in double precision on standardised
// data and mapped back: the library's way out when its single-precision walk
// loses its way. Every vertex is absolute, rounded to float.
struct DoubleRegion {
    RegionStatus status = RegionStatus::Ok;
    std::list<Facet> facets;
    // What a writer adds back to the vertices: -0.0 in every coordinate,
    // which changes no value, so each coordinate prints as the float nearest it.
    Point centre;
    // Rotations of the double-precision walk that met exact ties.
    std::size_t ratioTies = 0;
};

DoubleRegion doublePrecisionRegion(float alpha, std::int32_t d, std::int32_t n, const std::vector<Point>& points);

} // namespace zregion
