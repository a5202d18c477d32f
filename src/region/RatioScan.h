#pragma once

#include "geometry/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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
    // Some candidate's ratio was 0 (either sign): a point on the hyperplane.
    bool zeroSeen = false;

    // Takes the smallest positive ratio and the largest ratio at or below 0
    // (-0.0 included); the comparisons are strict, so among equal ratios the
    // smallest index wins on either side, and a ratio that is not a number is
    // never taken.
    void offer(T t, std::int32_t j) {
        if (t > T(0)) {
            if (t < bestPos) {
                bestPos = t;
                iPos = j;
            } else if (t == bestPos && iPos >= 0) {
                ++ties;
            }
        } else {
            zeroSeen |= t == T(0);
            if (t > bestNeg) {
                bestNeg = t;
                iNeg = j;
            } else if (t == bestNeg && iNeg >= 0) {
                ++ties;
            }
        }
    }
};

// A point's coordinate along v measured from xa, every stored step rounded
// as the library rounds it. D > 0 fixes the dimension at compile time so
// that the loop unrolls.
template <class T, int D>
inline T offsetOf(const T* x, const T* xa, const T* v, std::int32_t d) {
    const std::int32_t dim = D > 0 ? D : d;
    T sum = 0;
    for (std::int32_t i = 0; i < dim; ++i) {
        const T delta = stored<T>(double(x[i]) - double(xa[i]));
        sum = stored<T>(double(v[i]) * double(delta) + double(sum));
    }
    return sum;
}

// One point's ratio: the parameter of the hyperplane of the pencil
// u + t * rotvec through x, from its offsets along u and along rotvec.
template <class T>
inline T ratioOf(T along, T across) {
    const T num = -along;
    return stored<T>(double(num) / double(across));
}

template <class T, int D>
void offsetsOfRange(const T* packed, std::int32_t d, std::int32_t n, const T* xa, const T* v, T* offsets) {
    for (std::int32_t j = 0; j < n; ++j)
        offsets[j] = offsetOf<T, D>(packed + std::size_t(j) * std::size_t(D > 0 ? D : d), xa, v, d);
}

// Every point's offset along v from xa. The offsets along a facet's normal
// are the same for each of its ridges that share the base point xa, so a
// facet computes them once.
template <class T>
void offsetsOf(const T* packed, std::int32_t d, std::int32_t n, const T* xa, const T* v, T* offsets) {
    switch (d) {
    case 2: offsetsOfRange<T, 2>(packed, d, n, xa, v, offsets); break;
    case 3: offsetsOfRange<T, 3>(packed, d, n, xa, v, offsets); break;
    case 4: offsetsOfRange<T, 4>(packed, d, n, xa, v, offsets); break;
    case 5: offsetsOfRange<T, 5>(packed, d, n, xa, v, offsets); break;
    case 6: offsetsOfRange<T, 6>(packed, d, n, xa, v, offsets); break;
    default: offsetsOfRange<T, 0>(packed, d, n, xa, v, offsets); break;
    }
}

template <class T, int D>
void ratiosOfRange(const T* packed, std::int32_t d, std::int32_t n, const T* xa, const T* rotvec, const T* along,
                   T* ratios) {
    for (std::int32_t j = 0; j < n; ++j)
        ratios[j] = ratioOf(along[j], offsetOf<T, D>(packed + std::size_t(j) * std::size_t(D > 0 ? D : d), xa, rotvec, d));
}

// Every point's ratio in the pencil u + t * rotvec, from its offset along u.
template <class T>
void ratiosOf(const T* packed, std::int32_t d, std::int32_t n, const T* xa, const T* rotvec, const T* along,
              T* ratios) {
    switch (d) {
    case 2: ratiosOfRange<T, 2>(packed, d, n, xa, rotvec, along, ratios); break;
    case 3: ratiosOfRange<T, 3>(packed, d, n, xa, rotvec, along, ratios); break;
    case 4: ratiosOfRange<T, 4>(packed, d, n, xa, rotvec, along, ratios); break;
    case 5: ratiosOfRange<T, 5>(packed, d, n, xa, rotvec, along, ratios); break;
    case 6: ratiosOfRange<T, 6>(packed, d, n, xa, rotvec, along, ratios); break;
    default: ratiosOfRange<T, 0>(packed, d, n, xa, rotvec, along, ratios); break;
    }
}

// Offers every ratio in index order.
template <class T>
RatioScan<T> offerEach(const T* ratios, std::int32_t n) {
    RatioScan<T> scan;
    for (std::int32_t j = 0; j < n; ++j) scan.offer(ratios[j], j);
    return scan;
}

// The points whose offset lies within bound of 0: those on the hyperplane.
template <class T>
std::int32_t countWithin(const T* offsets, std::int32_t n, double bound) {
    std::int32_t count = 0;
    for (std::int32_t j = 0; j < n; ++j) count += std::fabs(double(offsets[j])) <= bound ? 1 : 0;
    return count;
}

} // namespace zregion
