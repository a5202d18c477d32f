#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace zregion {

// The inverse of a d x d basis matrix whose columns change one at a time, as
// a simplex method changes them. Kept explicitly: d is small, so products
// with it cost d^2, and a fresh inversion every few changes bounds the drift
// of the updates.
class BasisInverse {
public:
    explicit BasisInverse(std::size_t d) : d(d), inverse(d * d), work(d * d) {}

    // Inverts the matrix of the given columns (column k at columns[k*d ..]),
    // with partial pivoting; false when a pivot is below relTol times the
    // largest entry, which leaves the inverse undefined.
    bool invert(std::span<const double> columns, double relTol = 1e-13);

    // Replaces column p by the column y whose coordinates in the current
    // basis are v = B^-1 y; v[p] must not be 0.
    void replaceColumn(std::size_t p, std::span<const double> v);

    // x = B^-1 b.
    void solve(std::span<const double> b, std::span<double> x) const;
    // u = B^-T c.
    void solveTransposed(std::span<const double> c, std::span<double> u) const;
    // Row p of B^-1, which gives the p-th basis coordinate of any column.
    std::span<const double> row(std::size_t p) const { return {inverse.data() + p * d, d}; }

private:
    std::size_t d;
    std::vector<double> inverse; // row-major
    std::vector<double> work;
};

} // namespace zregion
