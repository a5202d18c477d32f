#pragma once

#include "geometry/Rounding.h"

#include <cstdint>
#include <limits>

namespace zregion {

// The first point met when the hyperplane turns about the ridge, on each
// side. Only finite ratios are taken: turned normals are never normalised,
// so a true neighbour's ratio may be of any size.
template <class T>
struct RatioScan {
    T bestPos = std::numeric_limits<T>::infinity();
    std::int32_t iPos = -1;
    T bestNeg = -std::numeric_limits<T>::infinity();
    std::int32_t iNeg = -1;
    // Later candidates that met the hyperplane at exactly the ratio taken.
    std::size_t ties = 0;
};

// One point's ratio: the parameter of the hyperplane of the pencil u + t * rotvec
// through x, with the library's rounding of every stored step. D > 0 fixes
// the dimension at compile time so that the loops unroll.
template <class T, int D>
inline T ratioOf(const T* x, const T* xa, const T* u, const T* rotvec, std::int32_t d) {
    const std::int32_t dim = D > 0 ? D : d;
    T along = 0;
    T across = 0;
    for (std::int32_t i = 0; i < dim; ++i) {
        const T delta = stored<T>(double(x[i]) - double(xa[i]));
        along = stored<T>(double(u[i]) * double(delta) + double(along));
        across = stored<T>(double(rotvec[i]) * double(delta) + double(across));
    }
    const T num = -along;
    return stored<T>(double(num) / double(across));
}

// The ratios of points [begin, end) of the packed coordinates into ratios[begin, end):
// a flat loop over the points without a branch.
template <class T, int D>
void ratiosOfRange(const T* packed, std::int32_t d, std::int32_t begin, std::int32_t end, const T* xa, const T* u,
                   const T* rotvec, T* ratios) {
    for (std::int32_t j = begin; j < end; ++j)
        ratios[j] = ratioOf<T, D>(packed + std::size_t(j) * std::size_t(D > 0 ? D : d), xa, u, rotvec, d);
}

template <class T>
void ratiosOf(const T* packed, std::int32_t d, std::int32_t n, const T* xa, const T* u, const T* rotvec, T* ratios) {
    switch (d) {
    case 2: ratiosOfRange<T, 2>(packed, d, 0, n, xa, u, rotvec, ratios); break;
    case 3: ratiosOfRange<T, 3>(packed, d, 0, n, xa, u, rotvec, ratios); break;
    case 4: ratiosOfRange<T, 4>(packed, d, 0, n, xa, u, rotvec, ratios); break;
    case 5: ratiosOfRange<T, 5>(packed, d, 0, n, xa, u, rotvec, ratios); break;
    case 6: ratiosOfRange<T, 6>(packed, d, 0, n, xa, u, rotvec, ratios); break;
    default: ratiosOfRange<T, 0>(packed, d, 0, n, xa, u, rotvec, ratios); break;
    }
}

// The smallest positive ratio and the largest ratio at or below 0 (-0.0
// included); the comparisons are strict, so among equal ratios the smallest
// index wins on either side. A ratio that is not a number is never taken,
// which is how the caller excludes points.
template <class T>
RatioScan<T> takeRatios(const T* ratios, std::int32_t n) {
    RatioScan<T> scan;
    for (std::int32_t j = 0; j < n; ++j) {
        const T t = ratios[j];
        if (t > T(0)) {
            if (t < scan.bestPos) {
                scan.bestPos = t;
                scan.iPos = j;
            } else if (t == scan.bestPos && scan.iPos >= 0) {
                ++scan.ties;
            }
        } else if (t > scan.bestNeg) {
            scan.bestNeg = t;
            scan.iNeg = j;
        } else if (t == scan.bestNeg && scan.iNeg >= 0) {
            ++scan.ties;
        }
    }
    return scan;
}

} // namespace zregion
