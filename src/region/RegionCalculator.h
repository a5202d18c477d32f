#pragma once

#include "geometry/PointSet.h"
#include "geometry/VertexId.h"
#include "region/Facet.h"
#include "region/FacetAudit.h"
#include "region/FacetStore.h"
#include "region/KeptScans.h"
#include "region/FacetVertices.h"
#include "region/PhaseHook.h"
#include "region/PointColumns.h"
#include "region/RatioScan.h"
#include "region/RegionState.h"
#include "region/RegionStatus.h"
#include "region/RidgeTurn.h"
#include "region/SeenFacetSet.h"
#include "geometry/WorkerPool.h"

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace zregion {

// Enumerates the facets of a trimmed region and assembles their vertices:
// the state it fills is its base, the phases of the walk work on it.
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
    using RegionState<T>::ratioTies;
    using RegionState<T>::spannedDimension;
    using RegionState<T>::facetsBeforeTie;
    using RegionState<T>::weightTotal;

    // The points are prepared as RegionState describes.
    RegionCalculator(T alpha, std::int32_t d, std::int32_t n, std::vector<PointT> points,
                     RegionSettings<T> settings = {});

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
    // How many vertices the assembly gives the facet.
    std::size_t vertexCount(const FacetT& facet) const;
    // Whether all the facet's vertices average the same points, as the assembly will find.
    bool isOnePoint(const FacetT& facet) const;
    // Whether the weights let the vertices have ids (vertexIds).
    bool givesVertexIds() const;

    std::vector<T> computeExtreme(const IndexList& order) const;
    // The identity of every vertex the assembly gives the facet, in the same
    // order; empty when the facet gets no vertices.
    std::vector<VertexId> vertexIds(const FacetT& facet) const;
    // The same into s.ids, from the ordering the assembly left in s.order.
    void vertexIdsInto(const FacetT& facet, FacetVertices<T>& s) const;

private:
    using RegionState<T>::packed;
    using RegionState<T>::columns;
    using RegionState<T>::packPoints;
    using RegionState<T>::fullWeightCount;

    RegionStatus preconditionStatus();
    WorkerPool& pool();

    std::vector<T> extremeFrom(const IndexList& order, std::vector<T> sum, std::size_t from) const;
    void extremeInto(const IndexList& order, const T* sum, std::size_t from, std::size_t t, T* out) const;
    std::vector<T> sumOfPositions(const IndexList& order, std::size_t count) const;
    void placeDefiningSet(IndexList& bp, const FacetT& facet, const IndexList& ds) const;
    void assembleInto(FacetT& F, FacetVertices<T>& out) const;
    void assembleFacet(FacetT& F, FacetVertices<T>& scratch) const;
    void assembleAll(const std::vector<FacetT*>& all);

    std::unique_ptr<WorkerPool> ownWorkers;
    WorkerPool* workers = nullptr;
};

extern template class RegionCalculator<float>;
extern template class RegionCalculator<double>;

} // namespace zregion
