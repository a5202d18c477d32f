#include "region/NormalThrough.h"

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
void normalInto(const RegionState<T>& state, const std::int32_t* defset, RotationScratch<T>& s, T* normal) {
    const std::int32_t d = state.d;
    const std::size_t dim = std::size_t(d);
    const T* pivot = state.coordinatesOf(defset[0]);
    for (std::size_t row = 0; row + 1 < dim; ++row) {
        const T* x = state.coordinatesOf(defset[row + 1]);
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
        solveLinearInPlace(s.matrix.data(), s.rhs.data(), d, state.settings.tieBound);
        std::copy_n(s.rhs.begin(), dim, normal);
    }
}

template <class T>
std::vector<T> normalThrough(const RegionState<T>& state, const IndexList& defset) {
    RotationScratch<T> s;
    s.reserve(0, std::size_t(state.d));
    std::vector<T> normal(static_cast<std::size_t>(state.d));
    normalInto(state, defset.data(), s, normal.data());
    return normal;
}

// A turned normal carries the rounding of every rotation before it; in
// double precision the new facet's normal is solved afresh from its defining
// set, in the sense of the turned one, which it replaces in place.
template <class T>
void refreshNormal(const RegionState<T>& state, const std::int32_t* defset, RotationScratch<T>& s, T* normal) {
    const std::int32_t d = state.d;
    normalInto(state, defset, s, s.fresh.data());
    T sense = 0;
    for (std::int32_t i = 0; i < d; ++i) sense = stored<T>(double(s.fresh[i]) * double(normal[i]) + double(sense));
    if (!std::isfinite(sense) || sense == T(0)) return;
    for (std::int32_t i = 0; i < d; ++i) normal[i] = sense < T(0) ? stored<T>(double(s.fresh[i]) * -1.0) : s.fresh[i];
}

template void normalInto(const RegionState<float>&, const std::int32_t*, RotationScratch<float>&, float*);
template void normalInto(const RegionState<double>&, const std::int32_t*, RotationScratch<double>&, double*);
template std::vector<float> normalThrough(const RegionState<float>&, const IndexList&);
template std::vector<double> normalThrough(const RegionState<double>&, const IndexList&);
template void refreshNormal(const RegionState<float>&, const std::int32_t*, RotationScratch<float>&, float*);
template void refreshNormal(const RegionState<double>&, const std::int32_t*, RotationScratch<double>&, double*);

} // namespace zregion
