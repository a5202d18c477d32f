#pragma once

#include <cstddef>
#include <vector>

namespace zregion {

// The eigenvectors of a symmetric d x d matrix (row-major), by cyclic Jacobi
// rotations: accurate to double rounding of the largest eigenvalue, and
// deterministic, so the same matrix gives the same axes on every run.
struct PrincipalAxes {
    std::size_t d = 0;
    std::vector<double> values;  // d eigenvalues
    std::vector<double> axes;    // row i is the unit eigenvector of values[i]

    static PrincipalAxes of(std::vector<double> symmetric, std::size_t d);
};

} // namespace zregion
