#include "region/RegionCalculator.h"

#include "region/LinearSolver.h"

#include <cmath>
#include <type_traits>
#include <utility>

namespace zregion {

// The normal of the hyperplane through the d points of defset, its
// coordinates summing to 1: the rows are the differences to the first
// member and a last row of ones with right-hand side 1. Single precision
// solves it by the library's elimination; double precision, which serves
// the tool, with the largest pivots.
template <class T>
void RegionCalculator<T>::normalInto(const std::int32_t* defset, RotationScratch<T>& s, T* normal) const {
    const std::size_t dim = std::size_t(d);
    const T* pivot = packed.data() + std::size_t(defset[0]) * dim;
    for (std::size_t row = 0; row + 1 < dim; ++row) {
        const T* x = packed.data() + std::size_t(defset[row + 1]) * dim;
        for (std::size_t c = 0; c < dim; ++c) s.matrix[row * dim + c] = stored<T>(double(x[c]) - double(pivot[c]));
    }
    for (std::size_t c = 0; c < dim; ++c) {
        s.matrix[(dim - 1) * dim + c] = T(1);
        s.rhs[c] = T(0);
    }
    s.rhs[dim - 1] = T(1);
    if constexpr (std::is_same_v<T, double>) {
        solveWithLargestPivots(s.matrix.data(), s.rhs.data(), d, normal);
    } else {
        solveLinearInPlace(s.matrix.data(), s.rhs.data(), d, settings.tieBound);
        std::copy_n(s.rhs.begin(), dim, normal);
    }
}

template <class T>
std::vector<T> RegionCalculator<T>::normalThrough(const IndexList& defset) const {
    RotationScratch<T> s;
    s.reserve(0, std::size_t(d));
    std::vector<T> normal(static_cast<std::size_t>(d));
    normalInto(defset.data(), s, normal.data());
    return normal;
}

// A turned normal carries the rounding of every rotation before it; in
// double precision the new facet's normal is solved afresh from its defining
// set, in the sense of the turned one, which it replaces in place.
template <class T>
void RegionCalculator<T>::refreshNormal(const std::int32_t* defset, RotationScratch<T>& s, T* normal) const {
    normalInto(defset, s, s.fresh.data());
    T sense = 0;
    for (std::int32_t i = 0; i < d; ++i) sense = stored<T>(double(s.fresh[i]) * double(normal[i]) + double(sense));
    if (!std::isfinite(sense) || sense == T(0)) return;
    for (std::int32_t i = 0; i < d; ++i) normal[i] = sense < T(0) ? stored<T>(double(s.fresh[i]) * -1.0) : s.fresh[i];
}

template void RegionCalculator<float>::normalInto(const std::int32_t*, RotationScratch<float>&, float*) const;
template void RegionCalculator<double>::normalInto(const std::int32_t*, RotationScratch<double>&, double*) const;
template std::vector<float> RegionCalculator<float>::normalThrough(const IndexList&) const;
template std::vector<double> RegionCalculator<double>::normalThrough(const IndexList&) const;
template void RegionCalculator<float>::refreshNormal(const std::int32_t*, RotationScratch<float>&, float*) const;
template void RegionCalculator<double>::refreshNormal(const std::int32_t*, RotationScratch<double>&, double*)
    const;

} // namespace zregion
