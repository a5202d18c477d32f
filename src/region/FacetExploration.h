#pragma once

#include "geometry/WorkerPool.h"
#include "region/Facet.h"
#include "region/FacetAudit.h"
#include "region/FacetStore.h"
#include "region/KeptScans.h"
#include "region/RegionState.h"
#include "region/RidgeTurn.h"
#include "region/SeenFacetSet.h"
#include "region/ShardedAdmission.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zregion {

// The walk from facet to neighbouring facet, breadth-first in batches that
// the threads turn together: it admits the facets found, each once, and
// either moves the facets it has turned to the state's finished facets or
// hands each finished batch on, in a fixed order. It also sets the state's
// status and tie counts.
template <class T>
class FacetExploration {
public:
    using FacetT = BasicFacet<T>;

    // onPlaneTolerance: the tie tolerance of the state's settings for its
    // points, or negative for no tie test.
    FacetExploration(RegionState<T>& state, WorkerPool& workers, double onPlaneTolerance);

    // Records f and queues it with its twin, when it has one.
    void admit(FacetT f);
    // Turns the queued facets and every facet they lead to; the first walk
    // skips ridges, which a completion walk then turns.
    void explore();
    // Told of each batch once all its facets are finished, in the walk's
    // order; it may change or empty the batch.
    using FinishedBatch = std::function<void(std::vector<FacetT>& batch)>;
    // The same walk, but every ridge of a batch is turned in the batch's own
    // round, so that each batch is finished when it is done and goes to
    // finished instead of to the state's facets.
    void exploreStreaming(const FinishedBatch& finished);

private:
    // Which ridges of a facet a walk turns about.
    enum class Walk { First, Skipped, All };
    // The facet at place i of a batch; spare is the calling thread's own, for
    // a source that makes the facet rather than holds it.
    using BatchSource = std::function<const FacetT&(std::size_t i, std::vector<FacetT>& spare)>;

    RegionState<T>& state;
    WorkerPool& workers;
    // Negative: no tie test.
    double onPlaneTolerance;
    // The facets admitted and not yet turned, in the order of admission.
    FacetStore<T> pendingFacets;
    // The finished list's form of each scheme of the batch being stored.
    std::vector<typename FacetStore<T>::KeptScheme> keptSchemes;
    SeenFacetSet seenFacets;
    // Built at the first admission when auditFacets is set.
    std::optional<FacetAudit<T>> audit;
    std::vector<RotationScratch<T>> scratch;
    TurnBatch<T> turns;
    // Each worker's built facets whose kept schemes are found.
    std::vector<std::size_t> schemesKept;
    ShardedAdmission sharded;
    // The first walk's scans of the facets that have twins, for their twins.
    KeptScans<T> keptScans;
    std::int32_t twinSlots = 0;
    // Facets moved to the finished list that are not twins.
    std::size_t finishedOriginals = 0;
    // Facets finished in all, whether stored or handed on.
    std::size_t finishedCount = 0;

    bool passesAudit(const FacetT& f);
    void queue(FacetT&& f, FacetT* twin);
    using KeptScheme = typename FacetStore<T>::KeptScheme;
    void queueKept(FacetT&& f, const KeptScheme& kept, FacetT* twin, const KeptScheme* twinKept);
    void admitBuilt(RotationScratch<T>& s, std::int32_t index);
    void keepBuiltSchemes();
    void stopAtTie();
    void exploreQueue(Walk walk);
    void completeSkippedRidges();
    std::size_t pairedBatchSize() const;
    bool admitBatch(const std::vector<FacetT>& batch);
    void keyBuiltFacets(std::size_t worker, std::size_t from);
    bool admitsByShard(const std::vector<FacetT>& batch) const;
    bool gatherCandidates(std::size_t count);
    void gatherPart(std::size_t part, std::size_t count);
    void groupByShard(std::size_t count);
    void insertByShard();
    void queueFresh(std::size_t count);
    void queuePart(AdmissionPart& part);
    void placeQueued(std::size_t count);
    void storeQueued();
    void finishSharded(const std::vector<FacetT>& batch, std::size_t queuedBefore);
    void admitBatchByShard(const std::vector<FacetT>& batch);
    void dropKeptScansOf(const std::vector<FacetT>& batch);
    static bool turnsAbout(const FacetT& f, std::size_t entry, Walk walk);
    KeptScan<T>* keptScanOf(const FacetT& f, std::size_t entry) const;
    // fresh unset: the turns join those of the batch's round before, which are kept.
    void turnBatch(std::size_t count, const BatchSource& source, Walk walk, bool fresh = true);
    void admitTurns(std::size_t index);
    void reportProgress(std::size_t queued) const;
};

extern template class FacetExploration<float>;
extern template class FacetExploration<double>;

} // namespace zregion
