#include "region/FacetVertexIds.h"

#include <algorithm>

namespace zregion {
namespace {

// SplitMix64: distinct, well mixed tags for the point indices, so that sums
// of tags tell sets of points apart.
std::uint64_t mixed(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::uint64_t fullTag(std::int32_t point) { return mixed(std::uint64_t(point) * 2); }
std::uint64_t partialTag(std::int32_t point) { return mixed(std::uint64_t(point) * 2 + 1); }

} // namespace

// Follows the assembly's passes: the m-subsets S of the defining set in
// lexicographic order of list positions, and within a pass the remaining
// members r in list order. The points of weight 1 are those below, S, and r
// as well when the weight left for position k is a whole 1.
template <class T>
std::vector<VertexId> FacetVertexIds<T>::vertexIds(const FacetT& facet) const {
    FacetVertices<T> s;
    facet.orderingInto(state.n, s.order);
    vertexIdsInto(facet, s);
    return s.ids;
}

// The points below come from the facet's ordering in s, which the assembly
// leaves with them in place.
template <class T>
void FacetVertexIds<T>::vertexIdsInto(const FacetT& facet, FacetVertices<T>& s) const {
    const std::int32_t d = state.d, n = state.n, k = state.k;
    std::vector<VertexId>& ids = s.ids;
    ids.clear();
    const std::int32_t m = k - facet.belowCount;
    if (m < 0 || m > d - 1 || std::int32_t(facet.defset.size()) != d || !givesVertexIds()) return;
    const double w = double(state.weightTotal());
    const std::size_t t = state.fullWeightCount();
    const bool lastWeighsOne = w - double(t) == 1.0;
    const bool restWeighsOne = t + (lastWeighsOne ? 1 : 0) == std::size_t(k) + 1;

    // The tags of all points are made once per working set; sums of them do not depend on the order.
    if (s.tags.size() != std::size_t(n)) {
        s.tags.resize(std::size_t(n));
        for (std::int32_t p = 0; p < n; ++p) s.tags[std::size_t(p)] = fullTag(p);
    }
    std::uint64_t below = 0;
    for (std::int32_t i = 0; i < facet.belowCount; ++i) below += s.tags[std::size_t(s.order[std::size_t(i)])];
    std::vector<char>& selected = s.selected;
    selected.assign(std::size_t(d), 0);
    for (std::int32_t i = 0; i < m; ++i) selected[i] = 1;
    do {
        std::uint64_t full = below;
        for (std::int32_t c = 0; c < d; ++c)
            if (selected[c]) full += fullTag(facet.defset[c]);
        for (std::int32_t c = 0; c < d; ++c) {
            if (selected[c]) continue;
            const std::int32_t r = facet.defset[c];
            if (restWeighsOne)
                ids.push_back(VertexId{full + fullTag(r), 0});
            else
                ids.push_back(VertexId{full, lastWeighsOne ? 0 : partialTag(r)});
        }
    } while (std::prev_permutation(selected.begin(), selected.end()));
}

// Outside these the vertices are not the weighted means the replay describes.
template <class T>
bool FacetVertexIds<T>::givesVertexIds() const {
    const std::int32_t k = state.k;
    const double w = double(state.weightTotal());
    const std::size_t t = state.fullWeightCount();
    const bool lastWeighsOne = w - double(t) == 1.0;
    const std::size_t weighingOne = t + (lastWeighsOne ? 1 : 0);
    if (weighingOne != std::size_t(k) && weighingOne != std::size_t(k) + 1) return false;
    return lastWeighsOne || t == std::size_t(k);
}

template class FacetVertexIds<float>;
template class FacetVertexIds<double>;

} // namespace zregion
