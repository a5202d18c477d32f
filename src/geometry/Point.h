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
    explicit BasicPoint(std::int32_t d) : Dimensioned(d) {
        const T refpoint = 0;
        for (std::int32_t i = 0; i < d; ++i) coords.push_back(refpoint);
    }

    T& operator[](std::size_t i) { return coords[i]; }
    const T& operator[](std::size_t i) const { return coords[i]; }
};

using Point = BasicPoint<float>;

} // namespace zregion
