/*
 * Keeps an explicit inverse of a small basis matrix and answers linear systems with it. invert
 * builds it from scratch by row elimination, replaceColumn then updates it in place for one
 * exchanged column, and both solves only read it. A successful invert must therefore come before
 * the other calls, and each update relies on coordinates taken in the basis as it stands before
 * the exchange.
 */
#include "depth/BasisInverse.h"

#include <algorithm>
#include <cmath>

namespace zregion {

bool BasisInverse::invert(std::span<const double> columns, double relTol) {
    // Gauss-Jordan on [B | I], with B row-major in work.
    double largest = 0;
    for (std::size_t i = 0; i < d; ++i)
        for (std::size_t k = 0; k < d; ++k) {
            work[i * d + k] = columns[k * d + i];
            largest = std::max(largest, std::fabs(columns[k * d + i]));
        }
    std::fill(inverse.begin(), inverse.end(), 0.0);
    for (std::size_t i = 0; i < d; ++i) inverse[i * d + i] = 1.0;
    if (!(largest > 0)) return false;
    for (std::size_t c = 0; c < d; ++c) {
        std::size_t pivot = c;
        for (std::size_t i = c + 1; i < d; ++i)
            if (std::fabs(work[i * d + c]) > std::fabs(work[pivot * d + c])) pivot = i;
        // The negated comparison also rejects a NaN pivot. The threshold uses the largest entry of
        // the original matrix, not of the reduced one.
        if (!(std::fabs(work[pivot * d + c]) > relTol * largest)) return false;
        if (pivot != c)
            for (std::size_t k = 0; k < d; ++k) {
                std::swap(work[c * d + k], work[pivot * d + k]);
                std::swap(inverse[c * d + k], inverse[pivot * d + k]);
            }
        const double scale = 1.0 / work[c * d + c];
        for (std::size_t k = 0; k < d; ++k) {
            work[c * d + k] *= scale;
            inverse[c * d + k] *= scale;
        }
        for (std::size_t i = 0; i < d; ++i) {
            // f is copied because the loop below clears this very entry at k == c.
            const double f = work[i * d + c];
            if (i == c || f == 0) continue;
            for (std::size_t k = 0; k < d; ++k) {
                work[i * d + k] -= f * work[c * d + k];
                inverse[i * d + k] -= f * inverse[c * d + k];
            }
        }
    }
    return true;
}

// Row p must be scaled before the other rows subtract multiples of it. From the identity with p =
// 0 and v = (2, 1), the rows become (0.5, 0) and (-0.5, 1).
void BasisInverse::replaceColumn(std::size_t p, std::span<const double> v) {
    double* pivotRow = inverse.data() + p * d;
    const double scale = 1.0 / v[p];
    for (std::size_t k = 0; k < d; ++k) pivotRow[k] *= scale;
    for (std::size_t i = 0; i < d; ++i) {
        if (i == p || v[i] == 0) continue;
        double* r = inverse.data() + i * d;
        for (std::size_t k = 0; k < d; ++k) r[k] -= v[i] * pivotRow[k];
    }
}

// x must not overlap b, which is read again for every row.
void BasisInverse::solve(std::span<const double> b, std::span<double> x) const {
    for (std::size_t i = 0; i < d; ++i) {
        double s = 0;
        for (std::size_t k = 0; k < d; ++k) s += inverse[i * d + k] * b[k];
        x[i] = s;
    }
}

void BasisInverse::solveTransposed(std::span<const double> c, std::span<double> u) const {
    // u is cleared before c is read, so the two must not overlap.
    std::fill(u.begin(), u.begin() + std::ptrdiff_t(d), 0.0);
    for (std::size_t i = 0; i < d; ++i)
        for (std::size_t k = 0; k < d; ++k) u[k] += inverse[i * d + k] * c[i];
}

} // namespace zregion
