#pragma once

#include <cstdint>

namespace zregion {

// The elimination behind the facet normals, on a d x d matrix stored row
// after row in A and its right-hand side y; the solution replaces y and A
// is used up. Every entry is rounded to T when stored. A pivot below the
// bound is exchanged for the first row below with a non-zero entry in its
// column; if there is none, the small pivot is used anyway and a zero pivot
// leaves infinities or NaNs that the callers' comparisons reject.
template <class T>
void solveLinearInPlace(T* A, T* y, std::int32_t d, T pivotBound);

// Gaussian elimination that takes the largest entry of each column as its
// pivot; the solution goes to v. A and y are used up.
void solveWithLargestPivots(double* A, double* y, std::int32_t d, double* v);

} // namespace zregion
