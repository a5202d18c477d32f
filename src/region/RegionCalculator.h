#pragma once

#include "geometry/Checkpoint.h"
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

// What the enumeration reports as it goes: facets finished and still queued.
using ProgressCallback = std::function<void(std::size_t finished, std::size_t queued)>;

template <class T>
struct RegionSettings {
    // Two points tie along a normal, and a pivot is too small, below this bound.
    T tieBound = defaultTieBound<T>();
    // Called after every finished facet when set; nothing is done when empty.
    ProgressCallback progress;
    // Starts the first-facet search at the points around position k of the
    // all-ones order instead of at the first d points, and wraps around. The
    // region is the same, its facets come in another order; for alpha near 1
    // the lexicographic search from the start tries nearly every combination.
    bool searchFromDepth = false;
    // Told where the enumeration's phase and its candidate scans begin and end.
    // With several threads the scan bounds enclose each batch of rotations
    // that the threads share, and are told on the calling thread only.
    PhaseHook phases;
    // Checks every facet in double precision as it is admitted; the first
    // that is none ends the walk with status Drifted and no facets.
    bool auditFacets = false;
    // Threads for the rotations and the assembly; 0 means every core. The
    // facets and every number in them are the same for any count.
    unsigned threads = 1;
    // Threads shared with the caller's other stages, used instead of making
    // `threads` of its own when set; it must outlive the calculator.
    WorkerPool* workers = nullptr;
    // Gives, from the points in their final order, the distance within which
    // a point lies on a facet's hyperplane (times the length of its normal).
    // The first facet in the walk's order whose hyperplane holds more than its
    // d points then ends the walk with status TiesMet and no facets, instead
    // of enumerating across the tie. Unset, nothing is tested.
    std::function<double(const BasicPointSet<T>&)> tieTolerance;
    // Passed before every batch of turns of the walk and every block of the
    // assembly; when it throws, the computation ends with its exception.
    Checkpoint checkpoint;
};

// The state of one computation of a trimmed region, generic over the number
// type: float follows the library's rounding rules exactly, double serves the
// precise computations of the tool.
template <class T>
class RegionCalculator {
public:
    using PointT = BasicPoint<T>;
    using FacetT = BasicFacet<T>;

    BasicPointSet<T> points;
    PointT centre;
    // The finished facets, in the order of the walk.
    FacetStore<T> facets;
    T alpha;
    // The facets admitted and not yet turned, in the order of admission.
    FacetStore<T> pendingFacets;
    std::int32_t d;
    std::int32_t n;
    BasicDirection<T> direction;
    std::int32_t k;
    SeenFacetSet seenFacets;

    RegionSettings<T> settings;
    RegionStatus status = RegionStatus::Ok;
    // Rotations in which two candidates met the turning hyperplane at exactly
    // the same ratio: several points on one facet, which the data should not have.
    std::size_t ratioTies = 0;
    // The dimension the points span, set by enumerateFacets once the shape of
    // the data passed; 0 before.
    std::int32_t spannedDimension = 0;
    // With status TiesMet: the facets found before the tied one, twins not counted.
    std::size_t facetsBeforeTie = 0;
    // Built once the points have their final order, when auditFacets is set.
    std::optional<FacetAudit<T>> audit;

    // Centres the points on their mean, orders them by the all-ones direction
    // and computes k = trunc(n * alpha). Checks nothing: enumerateFacets does.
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
    Rows<T> differenceBundle(const IndexList& indexList) const;
    IndexList nextCombination(const IndexList& comb, std::int32_t N) const;
    IndexList nextDefiningSet(const IndexList& indexList, std::int32_t N) const;

    // The weight total of a vertex: n * alpha (weightTotalOf) rounded to the number type.
    T weightTotal() const;
    // The identity of every vertex the assembly gives the facet, in the same
    // order; empty when the facet gets no vertices.
    std::vector<VertexId> vertexIds(const FacetT& facet) const;
    // The same into s.ids, from the ordering the assembly left in s.order.
    void vertexIdsInto(const FacetT& facet, FacetVertices<T>& s) const;

private:
    // Which ridges of a facet a walk turns about.
    enum class Walk { First, Skipped, All };

    RegionStatus preconditionStatus();
    void packPoints();
    WorkerPool& pool();

    bool findFirstFacet(FacetT& ffacet);
    IndexList firstCombination() const;
    bool ties(const PointT& p, const PointT& q, const BasicDirection<T>& normal) const;
    bool acceptsCombination(const IndexList& order, const IndexList& combination,
                            const BasicDirection<T>& normal) const;
    void setUpFirstFacet(FacetT& ffacet);

    bool passesAudit(const FacetT& f);
    void admit(FacetT f);
    bool hasTwin(const FacetT& f) const;
    FacetT twinOf(const FacetT& f) const;
    void queue(FacetT&& f, FacetT* twin);
    void admitBuilt(std::vector<FacetT>& built, std::int32_t index);
    void stopAtTie();
    void exploreQueue(Walk walk);
    void completeSkippedRidges();
    static bool turnsAbout(const FacetT& f, std::size_t entry, Walk walk);
    KeptScan<T>* keptScanOf(const FacetT& f, std::size_t entry) const;
    // The facet at place i of a batch; spare is the calling thread's own, for
    // a source that makes the facet rather than holds it.
    using BatchSource = std::function<const FacetT&(std::size_t i, std::vector<FacetT>& spare)>;
    void turnBatch(std::size_t count, const BatchSource& source, Walk walk);
    void admitTurns(std::size_t index);

    RidgeTurn turnAboutRidge(const FacetT& currfacet, std::size_t droppedEntry, RotationScratch<T>& s, T* lowerNormal,
                             T* higherNormal, bool timeScan, KeptScan<T>* keep, const KeptScan<T>* original) const;
    std::int32_t ridgeBase(const FacetT& currfacet, std::size_t droppedEntry) const;
    void rotationVector(const FacetT& currfacet, std::size_t droppedEntry, RotationScratch<T>& s) const;
    const T* offsetsFrom(const FacetT& currfacet, std::int32_t a, RotationScratch<T>& s) const;
    RatioScan<T> scanRatios(const FacetT& currfacet, std::int32_t a, RotationScratch<T>& s, bool timeScan) const;
    void turnNormal(const T* u, const T* rotvec, std::int32_t taken, T ratio, bool positive, T* turned) const;
    bool negativeSideIsLower(std::int32_t a, std::int32_t r, const T* vecn) const;
    std::int32_t buildCandidate(const FacetT& currfacet, std::size_t droppedEntry, std::int32_t g, std::int32_t count,
                                bool droppedAbove, RotationScratch<T>& s, T* normal) const;
    bool holdsExtraPoints(const FacetT& f, RotationScratch<T>& s) const;

    std::vector<T> normalThrough(const IndexList& defset) const;
    void normalInto(const std::int32_t* defset, RotationScratch<T>& s, T* normal) const;
    void refreshNormal(const std::int32_t* defset, RotationScratch<T>& s, T* normal) const;

    std::size_t fullWeightCount() const;
    std::vector<T> extremeFrom(const IndexList& order, std::vector<T> sum, std::size_t from) const;
    void extremeInto(const IndexList& order, const T* sum, std::size_t from, std::size_t t, T* out) const;
    std::vector<T> sumOfPositions(const IndexList& order, std::size_t count) const;
    void placeDefiningSet(IndexList& bp, const FacetT& facet, const IndexList& ds) const;
    void assembleInto(FacetT& F, FacetVertices<T>& out) const;
    void assembleFacet(FacetT& F, FacetVertices<T>& scratch) const;
    void assembleAll(const std::vector<FacetT*>& all);
    void reportProgress(std::size_t queued) const;

    // The points' coordinates one point after another, in the order of points.
    std::vector<T> packed;
    // The same in columns, for the double-precision scans; empty for float.
    PointColumns columns;
    std::unique_ptr<WorkerPool> ownWorkers;
    WorkerPool* workers = nullptr;
    std::vector<RotationScratch<T>> scratch;
    TurnBatch<T> turns;
    // From settings.tieTolerance when the walk begins; negative: no test.
    double onPlaneTolerance = -1;
    // The first walk's scans of the facets that have twins, for their twins.
    KeptScans<T> keptScans;
    std::int32_t twinSlots = 0;
    // Facets moved to the finished list that are not twins.
    std::size_t finishedOriginals = 0;
};

extern template class RegionCalculator<float>;
extern template class RegionCalculator<double>;

} // namespace zregion
