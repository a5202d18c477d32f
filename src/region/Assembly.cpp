#include "region/RegionCalculator.h"

#include "region/Combinations.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zregion {

namespace {

// Facets taken from the calculator's store at a time: their arrays are
// reused from block to block, and the store frees what they leave behind.
constexpr std::size_t blockFacets = 8192;

} // namespace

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
void RegionCalculator<T>::assembleInto(FacetT& F, FacetVertices<T>& out) const {
    out.coords.clear();
    const std::int32_t m = k - F.belowCount;
    if (m < 0 || m > d - 1) return;
    F.onePoint = isOnePoint(F);
    IndexList& bp = out.order;
    F.belowAndMembersInto(n, bp);
    // Every vertex of F starts with the same points below, in the same order.
    const std::size_t full = fullWeightCount();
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
std::size_t RegionCalculator<T>::vertexCount(const FacetT& F) const {
    const std::int32_t m = k - F.belowCount;
    if (m < 0 || m > d - 1) return 0;
    std::size_t subsets = 1;
    for (std::int32_t i = 0; i < m; ++i) subsets = subsets * std::size_t(d - i) / std::size_t(i + 1);
    return subsets * std::size_t(d - m);
}

template <class T>
void RegionCalculator<T>::assembleFacet(FacetT& F, FacetVertices<T>& scratch) const {
    assembleInto(F, scratch);
    for (std::size_t v = 0; v < scratch.count(d); ++v) {
        BasicExtremePoint<T> vertex(d);
        std::copy_n(scratch.coords.begin() + std::ptrdiff_t(v * std::size_t(d)), d, vertex.coords.begin());
        F.vertices.push_back(std::move(vertex));
    }
}

// Facets are assembled independently of each other, so the threads share them.
template <class T>
void RegionCalculator<T>::assembleAll(const std::vector<FacetT*>& all) {
    WorkerPool& workers = pool();
    std::vector<FacetVertices<T>> scratch(workers.size());
    workers.forEach(all.size(), 256, [&](std::size_t begin, std::size_t end, unsigned worker) {
        for (std::size_t i = begin; i < end; ++i) assembleFacet(*all[i], scratch[worker]);
    });
}

template <class T>
std::list<BasicFacet<T>> RegionCalculator<T>::takeAssembledFacets() {
    // Without facets there may be no valid dimension to make working arrays for.
    if (facets.empty()) return {};
    std::list<FacetT> taken;
    std::vector<FacetT> block;
    while (!facets.empty()) {
        facets.takeFront(blockFacets, block);
        for (FacetT& F : block) taken.push_back(std::move(F));
    }
    std::vector<FacetT*> all;
    all.reserve(taken.size());
    for (FacetT& F : taken) all.push_back(&F);
    assembleAll(all);
    return taken;
}

template <class T>
void RegionCalculator<T>::assembleInBlocks(const BlockHook& before, const VertexSink& sink, const BlockHook& after) {
    if (facets.empty()) return;
    WorkerPool& workers = pool();
    std::vector<FacetVertices<T>> scratch(workers.size());
    std::vector<FacetT> block;
    std::size_t first = 0;
    while (!facets.empty()) {
        facets.takeFront(blockFacets, block);
        if (before) before(block, first);
        // As in the walk: fine enough to share a small block, but not a small cloud's.
        workers.forEach(block.size(), workers.blockFor(block.size(), 4096 / std::size_t(n), 256), [&](std::size_t begin, std::size_t end, unsigned worker) {
            FacetVertices<T>& s = scratch[worker];
            for (std::size_t i = begin; i < end; ++i) {
                assembleInto(block[i], s);
                vertexIdsInto(block[i], s);
                sink(block[i], first + i, s);
            }
        });
        if (after) after(block, first);
        first += block.size();
    }
}

template <class T>
std::list<BasicFacet<T>> RegionCalculator<T>::assembleFacets() {
    std::list<FacetT> assembled = takeAssembledFacets();
    for (const FacetT& F : assembled) facets.push_back(F);
    return assembled;
}

#define ZREGION_ASSEMBLY_INSTANCES(T)                                                                       \
    template void RegionCalculator<T>::placeDefiningSet(IndexList&, const FacetT&, const IndexList&) const; \
    template bool RegionCalculator<T>::isOnePoint(const FacetT&) const;                                     \
    template std::vector<T> RegionCalculator<T>::sumOfPositions(const IndexList&, std::size_t) const;       \
    template void RegionCalculator<T>::assembleInto(FacetT&, FacetVertices<T>&) const;                      \
    template void RegionCalculator<T>::assembleFacet(FacetT&, FacetVertices<T>&) const;                     \
    template std::list<BasicFacet<T>> RegionCalculator<T>::takeAssembledFacets();                           \
    template void RegionCalculator<T>::assembleAll(const std::vector<FacetT*>&);                            \
    template void RegionCalculator<T>::assembleInBlocks(const BlockHook&, const VertexSink&, const BlockHook&); \
    template std::size_t RegionCalculator<T>::vertexCount(const FacetT&) const;                             \
    template std::list<BasicFacet<T>> RegionCalculator<T>::assembleFacets();
ZREGION_ASSEMBLY_INSTANCES(float)
ZREGION_ASSEMBLY_INSTANCES(double)

} // namespace zregion
