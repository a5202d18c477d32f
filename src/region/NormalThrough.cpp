#include "region/RegionCalculator.h"

#include <cmath>
#include <type_traits>
#include <utility>

namespace zregion {

namespace {

// Gaussian elimination that takes the largest entry of each column as its
// pivot: near a degenerate position (a joggled grid) a pivot above the
// fixed bound may still be tiny beside its column, and its error would grow
// from facet to facet.
std::vector<double> solveWithLargestPivots(Rows<double> A, std::vector<double> y) {
    const std::size_t d = y.size();
    for (std::size_t i = 0; i < d; ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < d; ++j)
            if (std::fabs(A[j][i]) > std::fabs(A[best][i])) best = j;
        std::swap(A[i], A[best]);
        std::swap(y[i], y[best]);
        for (std::size_t r = i + 1; r < d; ++r) {
            const double f = A[r][i] / A[i][i];
            for (std::size_t c = i; c < d; ++c) A[r][c] -= f * A[i][c];
            y[r] -= f * y[i];
        }
    }
    std::vector<double> v(d, 0.0);
    for (std::size_t i = d; i-- > 0;) {
        double s = y[i];
        for (std::size_t c = i + 1; c < d; ++c) s -= A[i][c] * v[c];
        v[i] = s / A[i][i];
    }
    return v;
}

} // namespace

// The normal of the hyperplane through the points of defset, its coordinates
// summing to 1. Single precision solves it by the library's elimination;
// double precision, which serves the tool, with the largest pivots.
template <class T>
std::vector<T> RegionCalculator<T>::normalThrough(const IndexList& defset) const {
    const std::vector<T> b(static_cast<std::size_t>(d), T(0));
    BasicFacet<T> solver(d);
    if constexpr (std::is_same_v<T, double>) {
        Rows<T> rows = differenceBundle(defset);
        rows.resize(static_cast<std::size_t>(d));
        rows[d - 1] = std::vector<T>(static_cast<std::size_t>(d), T(1));
        for (auto& row : rows) row.resize(static_cast<std::size_t>(d), T(0));
        std::vector<T> rhs = b;
        rhs[d - 1] = T(1);
        return solveWithLargestPivots(std::move(rows), std::move(rhs));
    } else {
        return solver.solveNormal(differenceBundle(defset), b, settings.tieBound);
    }
}

// A turned normal carries the rounding of every rotation before it; in
// double precision the new facet's normal is solved afresh from its defining
// set, in the sense of the turned one.
template <class T>
void RegionCalculator<T>::refreshNormal(FacetT& facet) const {
    BasicDirection<T> fresh(d);
    fresh.coords = normalThrough(facet.defset);
    const T sense = dot(fresh, facet.normal);
    if (!std::isfinite(sense) || sense == T(0)) return;
    if (sense < T(0)) fresh.negate();
    facet.normal = fresh;
}

template std::vector<float> RegionCalculator<float>::normalThrough(const IndexList&) const;
template std::vector<double> RegionCalculator<double>::normalThrough(const IndexList&) const;
template void RegionCalculator<float>::refreshNormal(FacetT&) const;
template void RegionCalculator<double>::refreshNormal(FacetT&) const;

} // namespace zregion
