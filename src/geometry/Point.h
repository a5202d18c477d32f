#pragma once

#include "geometry/Dimensioned.h"

#include <vector>

namespace zregion {

// A position in d dimensions: a data point, the centre, a vertex.
template <class T>
class BasicPoint : public Dimensioned {
public:
    std::vector<T> coords;

    BasicPoint() : BasicPoint(3) {}
    // One allocation of the final size: these are built for every vertex and facet.
    explicit BasicPoint(std::int32_t d) : Dimensioned(d), coords(std::size_t(d > 0 ? d : 0), T(0)) {}

    T& operator[](std::size_t i) { return coords[i]; }
    const T& operator[](std::size_t i) const { return coords[i]; }
};

using Point = BasicPoint<float>;

} // namespace zregion
