#include "region/RegionCalculator.h"

#include "region/FacetAssembly.h"
#include "region/FacetExploration.h"
#include "region/FacetVertexIds.h"
#include "region/FirstFacetSearch.h"
#include "region/Preconditions.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace zregion {

namespace {

// Facets taken from the calculator's store at a time: their arrays are
// reused from block to block, and the store frees what they leave behind.
constexpr std::size_t blockFacets = 8192;

// A facet's copy holds a bit per point, so a large cloud's blocks are cut to
// some 8 MB of them, in whole multiples of 256 facets, to keep a block's
// copy to a few ms between two checkpoints.
std::size_t assemblyBlockFor(std::int32_t n) {
    const std::size_t fitting = (std::size_t(1) << 26) / std::max<std::size_t>(1, std::size_t(n)) / 256 * 256;
    return std::clamp<std::size_t>(fitting, 256, blockFacets);
}

} // namespace

template <class T>
RegionCalculator<T>::RegionCalculator(T alpha, std::int32_t d, std::int32_t n, std::vector<PointT> input,
                                      RegionSettings<T> settings)
    : RegionState<T>(alpha, d, n, std::move(input), std::move(settings)) {}

template <class T>
void RegionCalculator<T>::enumerateFacets() {
    enumerate(nullptr);
    finished = facets.size();
}

template <class T>
void RegionCalculator<T>::streamFacets(const BlockHook& before, const VertexSink& sink, const BlockHook& after) {
    std::vector<FacetVertices<T>> scratch;
    const FinishedBatch assemble = [&](std::vector<FacetT>& batch) {
        if (scratch.empty()) scratch.resize(pool().size());
        assembleBlock(batch, finished, before, sink, after, scratch);
        finished += batch.size();
    };
    enumerate(&assemble);
}

// streamed unset: the facets go to facets, in the two-phase walk's order.
template <class T>
void RegionCalculator<T>::enumerate(const FinishedBatch* streamed) {
    status = preconditionStatus();
    if (status == RegionStatus::Ok) {
        this->packPoints();
        const double onPlaneTolerance = settings.tieTolerance ? settings.tieTolerance(points) : -1;
        const FirstFacetSearch<T> search(*this, onPlaneTolerance);
        const typename FirstFacetSearch<T>::Outcome outcome = search.find();
        if (const std::optional<typename FirstFacetSearch<T>::Found>& found = outcome.found) {
            this->reorder(found->order);
            FacetExploration<T> exploration(*this, pool(), onPlaneTolerance);
            exploration.admit(search.firstFacet(found->normal));
            settings.phases.endPhase();
            if (streamed)
                exploration.exploreStreaming(*streamed);
            else
                exploration.explore();
            if (status != RegionStatus::Ok) facets.clear();
            return;
        }
        status = outcome.tieMet ? RegionStatus::TiesMet : RegionStatus::NoFirstFacet;
        this->tieBeforeFirstFacet = outcome.tieMet;
    }
    // A computation without a first facet still leaves its four timing figures.
    settings.phases.endPhase();
}

// Flat data have no d-point hyperplane with the right split; without the
// rank test the search would try every one of C(n, d) combinations.
template <class T>
RegionStatus RegionCalculator<T>::preconditionStatus() {
    const Preconditions found = preconditionsOf<T>(d, n, double(alpha), points);
    spannedDimension = found.spannedDimension;
    return found.status;
}

// The threads are made once per computation, when first needed.
template <class T>
WorkerPool& RegionCalculator<T>::pool() {
    if (!workers) {
        if (settings.workers) {
            workers = settings.workers;
        } else {
            ownWorkers = std::make_unique<WorkerPool>(1);
            workers = ownWorkers.get();
        }
    }
    return *workers;
}

// Facets are assembled independently of each other, so the threads share them.
template <class T>
void RegionCalculator<T>::assembleAll(const std::vector<FacetT*>& all) {
    WorkerPool& workers = pool();
    const FacetAssembly<T> assembly(*this);
    std::vector<FacetVertices<T>> scratch(workers.size());
    workers.forEach(all.size(), 256, [&](std::size_t begin, std::size_t end, unsigned worker) {
        for (std::size_t i = begin; i < end; ++i) assembly.assembleFacet(*all[i], scratch[worker]);
    });
}

template <class T>
std::list<BasicFacet<T>> RegionCalculator<T>::takeAssembledFacets() {
    // Without facets there may be no valid dimension to make working arrays for.
    if (facets.empty()) return {};
    std::list<FacetT> taken;
    std::vector<FacetT> block;
    while (!facets.empty()) {
        facets.takeFront(blockFacets, block, pool());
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
    const std::size_t blockSize = assemblyBlockFor(n);
    std::size_t first = 0;
    while (!facets.empty()) {
        pass(settings.checkpoint);
        facets.takeFront(blockSize, block, workers);
        assembleBlock(block, first, before, sink, after, scratch);
        first += block.size();
    }
}

template <class T>
void RegionCalculator<T>::assembleBlock(std::vector<FacetT>& block, std::size_t first, const BlockHook& before,
                                        const VertexSink& sink, const BlockHook& after,
                                        std::vector<FacetVertices<T>>& scratch) {
    WorkerPool& workers = pool();
    const FacetAssembly<T> assembly(*this);
    const FacetVertexIds<T> ids(*this);
    if (before) before(block, first);
    // A facet takes a pass over the n points, so a block of a large cloud
    // is shared out in parts of a few ms each with a checkpoint between.
    const std::size_t part = std::max<std::size_t>(1, (std::size_t(1) << 20) * workers.size() / std::size_t(n));
    for (std::size_t from = 0; from < block.size(); from += part) {
        if (from > 0) pass(settings.checkpoint);
        const std::size_t count = std::min(part, block.size() - from);
        // As in the walk: fine enough to share a small block, but not a small cloud's.
        workers.forEach(count, workers.blockFor(count, 4096 / std::size_t(n), 256), [&](std::size_t begin, std::size_t end, unsigned worker) {
            FacetVertices<T>& s = scratch[worker];
            for (std::size_t i = from + begin; i < from + end; ++i) {
                assembly.assembleInto(block[i], s);
                ids.vertexIdsInto(block[i], s);
                sink(block[i], first + i, s);
            }
        });
    }
    if (after) after(block, first);
}

template <class T>
std::list<BasicFacet<T>> RegionCalculator<T>::assembleFacets() {
    std::list<FacetT> assembled = takeAssembledFacets();
    for (const FacetT& F : assembled) facets.push_back(F);
    return assembled;
}

template <class T>
std::size_t RegionCalculator<T>::vertexCount(const FacetT& facet) const {
    return FacetAssembly<T>(*this).vertexCount(facet);
}

template <class T>
bool RegionCalculator<T>::isOnePoint(const FacetT& facet) const {
    return FacetAssembly<T>(*this).isOnePoint(facet);
}

template <class T>
bool RegionCalculator<T>::givesVertexIds() const {
    return FacetVertexIds<T>(*this).givesVertexIds();
}

template <class T>
std::vector<VertexId> RegionCalculator<T>::vertexIds(const FacetT& facet) const {
    return FacetVertexIds<T>(*this).vertexIds(facet);
}

template class RegionCalculator<float>;
template class RegionCalculator<double>;

} // namespace zregion
