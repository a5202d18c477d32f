#pragma once

#include "geometry/Point.h"
#include "geometry/Rounding.h"

#include <algorithm>
#include <vector>

namespace zregion {

// A vector with a sense rather than a position: a sort direction, a facet
// normal, the difference of two points. Deliberately not a Point.
template <class T>
class BasicDirection : public Dimensioned {
public:
    std::vector<T> coords;

    BasicDirection() : BasicDirection(3) {}
    // One allocation of the final size: these are built for every vertex and facet.
    explicit BasicDirection(std::int32_t d) : Dimensioned(d), coords(std::size_t(d > 0 ? d : 0), T(1)) {}

    T& operator[](std::size_t i) { return coords[i]; }
    const T& operator[](std::size_t i) const { return coords[i]; }

    void setDifference(const BasicPoint<T>& from, const BasicPoint<T>& to) {
        for (std::int32_t i = 0; i < dim; ++i)
            coords[i] = stored<T>(double(to.coords[i]) - double(from.coords[i]));
    }

    // Multiplying by -1 rather than flipping the sign bit turns 0.0 into -0.0 all the same.
    void negate() {
        for (std::int32_t i = 0; i < dim; ++i) coords[i] = stored<T>(double(coords[i]) * -1.0);
    }

    void add(const BasicDirection& other) {
        for (std::int32_t i = 0; i < dim; ++i)
            coords[i] = stored<T>(double(coords[i]) + double(other.coords[i]));
    }

    void scale(T factor) {
        for (std::int32_t i = 0; i < dim; ++i) coords[i] = stored<T>(double(coords[i]) * double(factor));
    }
};

using Direction = BasicDirection<float>;

template <class T>
BasicDirection<T> toDirection(const BasicPoint<T>& p) {
    BasicDirection<T> vect(p.dim);
    vect.coords = p.coords;
    return vect;
}

// Each product is exact in double and added to the running float sum before
// one rounding, so the result is not the plain float dot product.
template <class T>
T dot(const BasicDirection<T>& a, const BasicDirection<T>& b) {
    T s = 0;
    const std::int32_t len = std::min(a.dim, b.dim);
    for (std::int32_t i = 0; i < len; ++i)
        s = stored<T>(double(a.coords[i]) * double(b.coords[i]) + double(s));
    return s;
}

} // namespace zregion
