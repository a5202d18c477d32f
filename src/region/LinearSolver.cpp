#include "region/Facet.h"

#include <cmath>
#include <utility>

namespace zregion {

// The last row becomes all ones with right-hand side 1: the normal is scaled
// so that its coordinates sum to 1, which also fixes its sense.
template <class T>
std::vector<T> BasicFacet<T>::solveNormal(Rows<T> rows, std::vector<T> rhs, T pivotBound) const {
    if (dim <= 0) return {};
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

// Gauss-Jordan elimination, every entry rounded to T when stored. A pivot
// below the bound is exchanged for the first row below with a non-zero
// entry in its column; if there is none, the small pivot is used anyway and
// a zero pivot leaves infinities or NaNs that the callers' comparisons reject.
template <class T>
std::vector<T> BasicFacet<T>::solveLinear(Rows<T> A, std::vector<T> y, T pivotBound) const {
    const std::int32_t d = dim;
    for (auto& row : A) row.resize(static_cast<std::size_t>(d), T(0));
    for (std::int32_t i = 0; i < d; ++i) {
        if (std::fabs(A[i][i]) < pivotBound) {
            for (std::int32_t j = i + 1; j < d; ++j) {
                if (A[j][i] != T(0)) {
                    std::swap(A[i], A[j]);
                    std::swap(y[i], y[j]);
                    break;
                }
            }
        }
        const T p = A[i][i];
        for (std::int32_t c = i; c < d; ++c) A[i][c] = stored<T>(double(A[i][c]) / double(p));
        y[i] = stored<T>(double(y[i]) / double(p));
        for (std::int32_t r = i + 1; r < d; ++r) {
            const T f = A[r][i];
            for (std::int32_t c = i; c < d; ++c) A[r][c] = stored<T>(double(A[r][c]) - double(A[i][c]) * double(f));
            y[r] = stored<T>(double(y[r]) - double(y[i]) * double(f));
        }
    }
    for (std::int32_t c = d - 1; c >= 0; --c) {
        for (std::int32_t r = c - 1; r >= 0; --r) {
            const T f = A[r][c];
            A[r][c] = T(0);
            y[r] = stored<T>(double(y[r]) - double(y[c]) * double(f));
        }
    }
    return y;
}

#define ZREGION_SOLVER_INSTANCES(T)                                                   \
    template std::vector<T> BasicFacet<T>::solveNormal(Rows<T>, std::vector<T>, T) const; \
    template void BasicFacet<T>::setNormal(Rows<T>, std::vector<T>, T);                   \
    template std::vector<T> BasicFacet<T>::solveLinear(Rows<T>, std::vector<T>, T) const;
ZREGION_SOLVER_INSTANCES(float)
ZREGION_SOLVER_INSTANCES(double)

} // namespace zregion
