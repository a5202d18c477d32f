#include "region/LinearSolver.h"

#include "region/Facet.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zregion {

// Going down, each pivot row is divided by its pivot and the column below is cleared. For rows (2,
// 4), (1, 3) and y = (6, 4), they become (1, 2), (0, 1) with y = (3, 1), and the upward pass gives
// y = (1, 1).
template <class T>
void solveLinearInPlace(T* A, T* y, std::int32_t d, T pivotBound) {
    auto at = [A, d](std::int32_t r, std::int32_t c) -> T& { return A[std::size_t(r) * std::size_t(d) + std::size_t(c)]; };
    for (std::int32_t i = 0; i < d; ++i) {
        if (std::fabs(at(i, i)) < pivotBound) {
            for (std::int32_t j = i + 1; j < d; ++j) {
                if (at(j, i) != T(0)) {
                    std::swap_ranges(&at(i, 0), &at(i, 0) + d, &at(j, 0));
                    std::swap(y[i], y[j]);
                    break;
                }
            }
        }
        // Copied first, because the loop's first step overwrites the pivot with the quotient while
        // later columns still need it; f below is a copy for the same reason.
        const T p = at(i, i);
        for (std::int32_t c = i; c < d; ++c) at(i, c) = stored<T>(double(at(i, c)) / double(p));
        y[i] = stored<T>(double(y[i]) / double(p));
        for (std::int32_t r = i + 1; r < d; ++r) {
            const T f = at(r, i);
            for (std::int32_t c = i; c < d; ++c) at(r, c) = stored<T>(double(at(r, c)) - double(at(i, c)) * double(f));
            y[r] = stored<T>(double(y[r]) - double(y[i]) * double(f));
        }
    }
    // The pivots are 1 by now, so y[c] is final once the columns to its right are done, and no
    // division is left.
    for (std::int32_t c = d - 1; c >= 0; --c) {
        for (std::int32_t r = c - 1; r >= 0; --r) {
            const T f = at(r, c);
            at(r, c) = T(0);
            y[r] = stored<T>(double(y[r]) - double(y[c]) * double(f));
        }
    }
}

namespace {

// D > 0 fixes the dimension at compile time, so that the loops unroll; the
// operations and their order are those of any dimension.
template <int D>
void eliminateWithLargestPivots(double* A, double* y, std::size_t dim, double* v) {
    const std::size_t d = D > 0 ? std::size_t(D) : dim;
    auto at = [A, d](std::size_t r, std::size_t c) -> double& { return A[r * d + c]; };
    for (std::size_t i = 0; i < d; ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < d; ++j)
            if (std::fabs(at(j, i)) > std::fabs(at(best, i))) best = j;
        if (best != i) std::swap_ranges(&at(i, 0), &at(i, 0) + d, &at(best, 0));
        std::swap(y[i], y[best]);
        for (std::size_t r = i + 1; r < d; ++r) {
            const double f = at(r, i) / at(i, i);
            for (std::size_t c = i; c < d; ++c) at(r, c) -= f * at(i, c);
            y[r] -= f * y[i];
        }
    }
    for (std::size_t i = d; i-- > 0;) {
        double s = y[i];
        for (std::size_t c = i + 1; c < d; ++c) s -= at(i, c) * v[c];
        v[i] = s / at(i, i);
    }
}

} // namespace

// Near a degenerate position (a joggled grid) a pivot above the fixed bound
// may still be tiny beside its column, and its error would grow from facet
// to facet; the largest pivot keeps it small. Every ridge the walk turns
// solves one such system, so the common dimensions have loops of their own.
void solveWithLargestPivots(double* A, double* y, std::int32_t dim, double* v) {
    const std::size_t d = std::size_t(std::max(dim, 0));
    switch (d) {
    case 2: return eliminateWithLargestPivots<2>(A, y, d, v);
    case 3: return eliminateWithLargestPivots<3>(A, y, d, v);
    case 4: return eliminateWithLargestPivots<4>(A, y, d, v);
    case 5: return eliminateWithLargestPivots<5>(A, y, d, v);
    case 6: return eliminateWithLargestPivots<6>(A, y, d, v);
    default: return eliminateWithLargestPivots<0>(A, y, d, v);
    }
}

// The last row becomes all ones with right-hand side 1: the normal is scaled
// so that its coordinates sum to 1, which also fixes its sense.
template <class T>
std::vector<T> BasicFacet<T>::solveNormal(Rows<T> rows, std::vector<T> rhs, T pivotBound) const {
    if (dim <= 0) return {};
    // Right-hand sides that were not given become 0. With d = 2, the row (1, -1) and no right-hand
    // side, the normal is (0.5, 0.5).
    rows.resize(static_cast<std::size_t>(dim));
    rhs.resize(static_cast<std::size_t>(dim), T(0));
    rhs[dim - 1] = T(1);
    rows[dim - 1] = std::vector<T>(static_cast<std::size_t>(dim), T(1));
    return solveLinear(std::move(rows), std::move(rhs), pivotBound);
}

template <class T>
void BasicFacet<T>::setNormal(Rows<T> rows, std::vector<T> rhs, T pivotBound) {
    normal.coords = solveNormal(std::move(rows), std::move(rhs), pivotBound);
}

// Rows shorter than d count as padded with zeros.
template <class T>
std::vector<T> BasicFacet<T>::solveLinear(Rows<T> A, std::vector<T> y, T pivotBound) const {
    const std::size_t d = std::size_t(std::max(dim, 0));
    std::vector<T> packed(d * d, T(0));
    for (std::size_t r = 0; r < d && r < A.size(); ++r)
        std::copy_n(A[r].begin(), std::min(d, A[r].size()), packed.begin() + std::ptrdiff_t(r * d));
    y.resize(d, T(0));
    solveLinearInPlace(packed.data(), y.data(), dim, pivotBound);
    return y;
}

template void solveLinearInPlace<float>(float*, float*, std::int32_t, float);
template void solveLinearInPlace<double>(double*, double*, std::int32_t, double);

template std::vector<float> BasicFacet<float>::solveNormal(Rows<float>, std::vector<float>, float) const;
template std::vector<double> BasicFacet<double>::solveNormal(Rows<double>, std::vector<double>, double) const;
template void BasicFacet<float>::setNormal(Rows<float>, std::vector<float>, float);
template void BasicFacet<double>::setNormal(Rows<double>, std::vector<double>, double);
template std::vector<float> BasicFacet<float>::solveLinear(Rows<float>, std::vector<float>, float) const;
template std::vector<double> BasicFacet<double>::solveLinear(Rows<double>, std::vector<double>, double) const;

} // namespace zregion
