#include "region/RegionCalculator.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zregion {

// The selected members (list positions in ds) fill positions belowCount to
// k - 1 and the others k onwards, each group in list order.
template <class T>
void RegionCalculator<T>::placeDefiningSet(IndexList& bp, const FacetT& facet, const IndexList& ds) const {
    std::int32_t p = facet.belowCount;
    std::int32_t q = k;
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
std::vector<T> RegionCalculator<T>::sumOfPositions(const IndexList& order, std::size_t count) const {
    PointT sum(d);
    for (std::size_t i = 0; i < count; ++i) {
        const PointT& x = points[order[i]];
        for (std::int32_t j = 0; j < d; ++j) sum[j] = stored<T>(double(sum[j]) + double(x[j]));
    }
    return sum.coords;
}

// With a whole weight total some facets collapse to one point: position k
// carries no weight (k = w), or every vertex averages the same w points (k = w - 1).
template <class T>
bool RegionCalculator<T>::isOnePoint(const FacetT& facet) const {
    const double w = double(weightTotal());
    if (w != std::floor(w)) return false;
    if (double(k) == w) return facet.belowCount == k;
    if (double(k) == w - 1) return facet.belowCount == k - d + 1;
    return false;
}

// Every way the defining set can share the weight of the points on the
// hyperplane gives a vertex: m members take full weight, one more the rest.
template <class T>
void RegionCalculator<T>::assembleFacet(FacetT& F, IndexList& bp) const {
    const std::int32_t m = k - F.belowCount;
    if (m < 0 || m > d - 1) return;
    F.onePoint = isOnePoint(F);
    bp = F.ordering(n);
    // Every vertex of F starts with the same points below, in the same order.
    const std::size_t shared = std::min<std::size_t>(std::size_t(F.belowCount), fullWeightCount());
    const std::vector<T> belowSum = sumOfPositions(bp, shared);
    IndexList ds(static_cast<std::size_t>(m));
    for (std::int32_t i = 0; i < m; ++i) ds[i] = i;
    while (true) {
        placeDefiningSet(bp, F, ds);
        BasicExtremePoint<T> newvert(d);
        newvert.coords = extremeFrom(bp, belowSum, shared);
        F.vertices.push_back(newvert);
        for (std::int32_t j = k + 1; j < F.belowCount + d; ++j) {
            std::swap(bp[j], bp[k]);
            newvert.coords = extremeFrom(bp, belowSum, shared);
            F.vertices.push_back(newvert);
            std::swap(bp[j], bp[k]);
        }
        if (F.belowCount >= k) break;
        const bool last = ds[0] == d - m;
        ds = nextCombination(ds, d);
        if (last) break;
    }
}

// Facets are assembled independently of each other, so the threads share them.
template <class T>
void RegionCalculator<T>::assembleAll(const std::vector<FacetT*>& all) {
    WorkerPool& workers = pool();
    std::vector<IndexList> orderings(workers.size());
    workers.forEach(all.size(), 256, [&](std::size_t begin, std::size_t end, unsigned worker) {
        for (std::size_t i = begin; i < end; ++i) assembleFacet(*all[i], orderings[worker]);
    });
}

template <class T>
std::list<BasicFacet<T>> RegionCalculator<T>::takeAssembledFacets() {
    // Without facets there may be no valid dimension to make working arrays for.
    if (facets.empty()) return {};
    std::vector<FacetT*> all;
    all.reserve(facets.size());
    for (FacetT& F : facets) all.push_back(&F);
    assembleAll(all);
    return std::move(facets);
}

template <class T>
void RegionCalculator<T>::assembleInBlocks(const std::function<void(std::vector<FacetT>&)>& take) {
    constexpr std::size_t blockFacets = 8192;
    std::vector<FacetT> block;
    std::vector<FacetT*> all;
    while (!facets.empty()) {
        block.clear();
        while (!facets.empty() && block.size() < blockFacets) {
            block.push_back(std::move(facets.front()));
            facets.pop_front();
        }
        all.clear();
        for (FacetT& F : block) all.push_back(&F);
        assembleAll(all);
        take(block);
    }
}

template <class T>
std::list<BasicFacet<T>> RegionCalculator<T>::assembleFacets() {
    facets = takeAssembledFacets();
    return facets;
}

#define ZREGION_ASSEMBLY_INSTANCES(T)                                                                       \
    template void RegionCalculator<T>::placeDefiningSet(IndexList&, const FacetT&, const IndexList&) const; \
    template bool RegionCalculator<T>::isOnePoint(const FacetT&) const;                                     \
    template std::vector<T> RegionCalculator<T>::sumOfPositions(const IndexList&, std::size_t) const;       \
    template void RegionCalculator<T>::assembleFacet(FacetT&, IndexList&) const;                            \
    template std::list<BasicFacet<T>> RegionCalculator<T>::takeAssembledFacets();                           \
    template void RegionCalculator<T>::assembleAll(const std::vector<FacetT*>&);                            \
    template void RegionCalculator<T>::assembleInBlocks(const std::function<void(std::vector<FacetT>&)>&);  \
    template std::list<BasicFacet<T>> RegionCalculator<T>::assembleFacets();
ZREGION_ASSEMBLY_INSTANCES(float)
ZREGION_ASSEMBLY_INSTANCES(double)

} // namespace zregion
