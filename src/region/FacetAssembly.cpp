#include "region/FacetAssembly.h"

#include "region/Combinations.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zregion {

// The selected members (list positions in ds) fill positions belowCount to
// k - 1 and the others k onwards, each group in list order.
template <class T>
void FacetAssembly<T>::placeDefiningSet(IndexList& bp, const FacetT& facet, const IndexList& ds) const {
    std::int32_t p = facet.belowCount;
    std::int32_t q = state.k;
    std::size_t cursor = 0;
    for (std::size_t c = 0; c < facet.defset.size(); ++c) {
        if (cursor < ds.size() && std::int32_t(c) == ds[cursor]) {
            bp[p++] = facet.defset[c];
            ++cursor;
        } else {
            bp[q++] = facet.defset[c];
        }
    }
}

template <class T>
std::vector<T> FacetAssembly<T>::sumOfPositions(const IndexList& order, std::size_t count) const {
    const std::int32_t d = state.d;
    PointT sum(d);
    for (std::size_t i = 0; i < count; ++i) {
        const PointT& x = state.points[order[i]];
        for (std::int32_t j = 0; j < d; ++j) sum[j] = stored<T>(double(sum[j]) + double(x[j]));
    }
    return sum.coords;
}

// With a whole weight total some facets collapse to one point: position k
// carries no weight (k = w), or every vertex averages the same w points (k = w - 1).
template <class T>
bool FacetAssembly<T>::isOnePoint(const FacetT& facet) const {
    const std::int32_t d = state.d, k = state.k;
    const double w = double(state.weightTotal());
    if (w != std::floor(w)) return false;
    if (double(k) == w) return facet.belowCount == k;
    if (double(k) == w - 1) return facet.belowCount == k - d + 1;
    return false;
}

// Every way the defining set can share the weight of the points on the
// hyperplane gives a vertex: m members take full weight, one more the rest.
template <class T>
void FacetAssembly<T>::assembleInto(FacetT& F, FacetVertices<T>& out) const {
    const std::int32_t d = state.d, n = state.n, k = state.k;
    out.coords.clear();
    const std::int32_t m = k - F.belowCount;
    if (m < 0 || m > d - 1) return;
    F.onePoint = isOnePoint(F);
    IndexList& bp = out.order;
    F.belowAndMembersInto(n, bp);
    // Every vertex of F starts with the same points below, in the same order.
    const std::size_t full = state.fullWeightCount();
    const std::size_t shared = std::min<std::size_t>(std::size_t(F.belowCount), full);
    const std::vector<T> belowSum = sumOfPositions(bp, shared);
    const auto addVertex = [&] {
        out.coords.resize(out.coords.size() + std::size_t(d));
        extremeInto(bp, belowSum.data(), shared, full, out.coords.data() + out.coords.size() - std::size_t(d));
    };
    IndexList& ds = out.combination;
    ds.resize(static_cast<std::size_t>(m));
    for (std::int32_t i = 0; i < m; ++i) ds[i] = i;
    while (true) {
        placeDefiningSet(bp, F, ds);
        addVertex();
        for (std::int32_t j = k + 1; j < F.belowCount + d; ++j) {
            std::swap(bp[j], bp[k]);
            addVertex();
            std::swap(bp[j], bp[k]);
        }
        if (F.belowCount >= k) break;
        const bool last = ds[0] == d - m;
        ds = nextCombination(ds, d);
        if (last) break;
    }
}

// d - m vertices for each m-subset of the defining set, as assembleInto gives them.
template <class T>
std::size_t FacetAssembly<T>::vertexCount(const FacetT& F) const {
    const std::int32_t d = state.d;
    const std::int32_t m = state.k - F.belowCount;
    if (m < 0 || m > d - 1) return 0;
    std::size_t subsets = 1;
    for (std::int32_t i = 0; i < m; ++i) subsets = subsets * std::size_t(d - i) / std::size_t(i + 1);
    return subsets * std::size_t(d - m);
}

template <class T>
void FacetAssembly<T>::assembleFacet(FacetT& F, FacetVertices<T>& scratch) const {
    const std::int32_t d = state.d;
    assembleInto(F, scratch);
    for (std::size_t v = 0; v < scratch.count(d); ++v) {
        BasicExtremePoint<T> vertex(d);
        std::copy_n(scratch.coords.begin() + std::ptrdiff_t(v * std::size_t(d)), d, vertex.coords.begin());
        F.vertices.push_back(std::move(vertex));
    }
}

// Weight 1 on the first points of the ordering and the rest of the weight
// total w on one more, divided by w: w and k come from the same product n * alpha,
// w rounded to T and k truncated, so near whole numbers they may disagree.
template <class T>
std::vector<T> FacetAssembly<T>::computeExtreme(const IndexList& order) const {
    const std::int32_t d = state.d;
    const std::vector<T> sum = PointT(d).coords;
    std::vector<T> extreme(std::size_t(std::max(d, 0)));
    extremeInto(order, sum.data(), 0, state.fullWeightCount(), extreme.data());
    return extreme;
}

// The same from position `from` on, where `sum` holds the sum of the
// positions before it, accumulated in the same order, so that the assembly
// shares the sum of a facet's points below; t full weights, into d numbers at out.
template <class T>
void FacetAssembly<T>::extremeInto(const IndexList& order, const T* sum, std::size_t from, std::size_t t,
                                   T* out) const {
    const std::int32_t d = state.d;
    const double w = double(state.weightTotal());
    t = std::min(t, order.size());
    std::copy_n(sum, d, out);
    for (std::size_t i = from; i < t; ++i) {
        const PointT& x = state.points[order[i]];
        for (std::int32_t j = 0; j < d; ++j) out[j] = stored<T>(double(out[j]) + double(x[j]));
    }
    if (t < order.size()) {
        const PointT& x = state.points[order[t]];
        const double partial = w - double(t);
        for (std::int32_t j = 0; j < d; ++j) out[j] = stored<T>(partial * double(x[j]) + double(out[j]));
    }
    for (std::int32_t j = 0; j < d; ++j) out[j] = stored<T>(double(out[j]) / w);
}

template class FacetAssembly<float>;
template class FacetAssembly<double>;

} // namespace zregion
