#pragma once

#include "geometry/VertexId.h"
#include "geometry/WorkerPool.h"
#include "region/Facet.h"
#include "region/FacetVertices.h"
#include "region/RegionSettings.h"
#include "region/RegionState.h"
#include "region/RegionStatus.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace zregion {

// Enumerates the facets of a trimmed region and assembles their vertices.
// The state it fills is its base; the phases (FirstFacetSearch,
// FacetExploration with RidgeRotation, FacetAssembly) work on that state.
template <class T>
class RegionCalculator : public RegionState<T> {
public:
    using PointT = BasicPoint<T>;
    using FacetT = BasicFacet<T>;
    using RegionState<T>::points;
    using RegionState<T>::centre;
    using RegionState<T>::facets;
    using RegionState<T>::alpha;
    using RegionState<T>::d;
    using RegionState<T>::n;
    using RegionState<T>::k;
    using RegionState<T>::settings;
    using RegionState<T>::status;
    using RegionState<T>::spannedDimension;

    // The points are prepared as RegionState describes.
    RegionCalculator(T alpha, std::int32_t d, std::int32_t n, std::vector<PointT> points,
                     RegionSettings<T> settings = {});

    // Checks the data, finds the first facet and walks from it; the facets
    // go to facets, and status says whether they are the region's.
    void enumerateFacets();
    // Gives every finished facet its vertices and returns them; the calculator
    // keeps the facets, without their vertices.
    std::list<FacetT> assembleFacets();
    // The same, but the list is moved out: the calculator is left without facets.
    std::list<FacetT> takeAssembledFacets();
    // Called on the worker threads with each facet, its place in the list and
    // its vertices with their ids, which the facet itself does not keep.
    using VertexSink = std::function<void(const FacetT& facet, std::size_t place, const FacetVertices<T>& vertices)>;
    // Told on the calling thread of each block and the place of its first facet.
    using BlockHook = std::function<void(std::vector<FacetT>& block, std::size_t first)>;
    // Assembles the facets in blocks taken from the front of the list: each
    // block goes to before (when set), its facets to sink, the block to after
    // (when set), and it is dropped, so that the facets never hold all their
    // vertices at once. The list is left empty.
    void assembleInBlocks(const BlockHook& before, const VertexSink& sink, const BlockHook& after);
    // Walks and assembles at once: each batch of facets the walk finishes is
    // assembled and told as assembleInBlocks tells a block, so that no list
    // of the finished facets is ever held. The facets come in the order of
    // FacetExploration::exploreStreaming. A walk that fails stops telling
    // blocks; its status says that those told are not the region's.
    void streamFacets(const BlockHook& before, const VertexSink& sink, const BlockHook& after);
    // The facets the walk finished, whether kept or streamed.
    std::size_t finishedFacets() const { return finished; }
    // How many vertices the assembly gives the facet.
    std::size_t vertexCount(const FacetT& facet) const;
    // Whether all the facet's vertices average the same points, as the assembly will find.
    bool isOnePoint(const FacetT& facet) const;
    // Whether the weights let the vertices have ids (vertexIds).
    bool givesVertexIds() const;
    // The identity of every vertex the assembly gives the facet, in the same
    // order; empty when the facet gets no vertices.
    std::vector<VertexId> vertexIds(const FacetT& facet) const;

private:
    using FinishedBatch = std::function<void(std::vector<FacetT>& batch)>;
    void enumerate(const FinishedBatch* streamed);
    void assembleBlock(std::vector<FacetT>& block, std::size_t first, const BlockHook& before, const VertexSink& sink,
                       const BlockHook& after, std::vector<FacetVertices<T>>& scratch);
    RegionStatus preconditionStatus();
    WorkerPool& pool();
    void assembleAll(const std::vector<FacetT*>& all);

    std::unique_ptr<WorkerPool> ownWorkers;
    WorkerPool* workers = nullptr;
    std::size_t finished = 0;
};

extern template class RegionCalculator<float>;
extern template class RegionCalculator<double>;

} // namespace zregion
