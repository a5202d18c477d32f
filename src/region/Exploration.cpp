#include "region/RegionCalculator.h"

#include <algorithm>

namespace zregion {

namespace {

// Facets turned between two rounds of admissions: enough for the threads to
// share, few enough that the turned normals stay small beside the result.
constexpr std::size_t batchFacets = 8192;
// Facets one thread takes at a time, at most.
constexpr std::size_t walkBlockFacets = 32;

// A narrow front of the walk, as a hull's is, is cut finer so that every
// thread gets some, but a block keeps a few thousand point operations, so
// that the walk of a small cloud stays on one thread.
std::size_t leastFacets(std::int32_t n, std::int32_t d) {
    return 3000 / (std::size_t(n) * std::size_t(d));
}

} // namespace

template <class T>
void RegionCalculator<T>::enumerateFacets() {
    status = preconditionStatus();
    if (status == RegionStatus::Ok) {
        FacetT ffacet(d);
        packPoints();
        if (settings.tieTolerance) onPlaneTolerance = settings.tieTolerance(points);
        if (findFirstFacet(ffacet)) {
            setUpFirstFacet(ffacet);
            exploreQueue(Walk::First);
            if (status == RegionStatus::Ok) completeSkippedRidges();
            if (status != RegionStatus::Ok) facets.clear();
            // Only the walk asks which facets were seen.
            seenFacets = SeenFacetSet(n);
            return;
        }
        status = RegionStatus::NoFirstFacet;
    }
    // A computation without a first facet still leaves its four timing figures.
    settings.phases.endPhase();
}

// Nothing more is admitted and the queue is emptied, so the exploration
// ends with the facet it is turning; its facets are then dropped.
template <class T>
void RegionCalculator<T>::stopAtTie() {
    status = RegionStatus::TiesMet;
    facetsBeforeTie = finishedOriginals;
    pendingFacets.clear();
}

// The twin's defining block covers position k as well.
template <class T>
bool RegionCalculator<T>::hasTwin(const FacetT& f) const {
    const std::int32_t lo = std::min(k, n - 1 - k);
    const std::int32_t hi = std::max(k, n - 1 - k);
    return f.belowCount - 1 < lo && f.belowCount + d > hi;
}

// The same hyperplane seen from the other side.
template <class T>
typename RegionCalculator<T>::FacetT RegionCalculator<T>::twinOf(const FacetT& f) const {
    FacetT t = f;
    t.normal.negate();
    t.belowCount = n - t.belowCount - d;
    t.scheme.flip();
    for (std::int32_t e : t.defset) t.scheme.reset(std::size_t(e));
    t.mirrored = true;
    return t;
}

template <class T>
void RegionCalculator<T>::queue(FacetT&& f, FacetT* twin) {
    if (twin) f.twinSlot = twin->twinSlot = twinSlots++;
    pendingFacets.push_back(f);
    if (twin) pendingFacets.push_back(*twin);
}

// Records f and queues it with its twin, when it has one.
template <class T>
void RegionCalculator<T>::admit(FacetT f) {
    if (!passesAudit(f)) return;
    seenFacets.insert(f);
    if (!hasTwin(f)) return queue(std::move(f), nullptr);
    FacetT twin = twinOf(f);
    queue(std::move(f), &twin);
}

// A facet a thread built is new unless a facet of the batch before it
// reached the same defining set.
template <class T>
void RegionCalculator<T>::admitBuilt(std::vector<FacetT>& built, std::int32_t index) {
    FacetT& f = built[std::size_t(index)];
    if (!seenFacets.insert(f) || !passesAudit(f)) return;
    queue(std::move(f), hasTwin(f) ? &built[std::size_t(index) + 1] : nullptr);
}

// The first walk rotates a facet about every ridge but the one opposite the
// point it gained and leaves twins unexplored; the completion walk rotates
// finished facets about the ridges the first walk skipped, and the facets
// found then about all ridges.
template <class T>
bool RegionCalculator<T>::turnsAbout(const FacetT& f, std::size_t entry, Walk walk) {
    switch (walk) {
    case Walk::First: return !f.mirrored && f.defset[entry] != f.addedIndex;
    case Walk::Skipped: return f.mirrored || f.defset[entry] == f.addedIndex;
    case Walk::All: return true;
    }
    return false;
}

// The first walk turns a facet about every ridge but the one without the
// point it gained, and its twin shares the defining set in the same order.
template <class T>
KeptScan<T>* RegionCalculator<T>::keptScanOf(const FacetT& f, std::size_t entry) const {
    if (f.twinSlot < 0 || f.defset[entry] == f.addedIndex) return nullptr;
    std::size_t ridge = entry;
    for (std::size_t e = 0; e < entry; ++e)
        if (f.defset[e] == f.addedIndex) --ridge;
    return keptScans.at(std::size_t(f.twinSlot), ridge);
}

// A turn reads only its facet, the points and the facets seen before the
// batch, so the turns of a batch can be computed in any order, on any
// thread, before any of them is admitted. The tie test of a facet uses the
// offsets its first ridges need anyway; twins share their original's
// hyperplane and the completion walk's facets were tested when first turned.
template <class T>
void RegionCalculator<T>::turnBatch(std::size_t count, const BatchSource& source, Walk walk) {
    WorkerPool& workers = pool();
    turns.reset(count, std::size_t(d));
    const bool parallel = workers.size() > 1;
    const bool testTies = onPlaneTolerance >= 0 && walk != Walk::Skipped;
    if (walk == Walk::First) keptScans.reserve(std::size_t(twinSlots), std::size_t(d - 1));
    for (RotationScratch<T>& s : scratch) s.built.clear();
    if (parallel) settings.phases.startScan();
    workers.forEach(count, workers.blockFor(count, leastFacets(n, d), walkBlockFacets), [&](std::size_t begin, std::size_t end, unsigned worker) {
        RotationScratch<T>& s = scratch[worker];
        for (std::size_t i = begin; i < end; ++i) {
            const FacetT& f = source(i, s.spare);
            s.forgetOffsets();
            if (testTies && !f.mirrored) turns.crowded[i] = holdsExtraPoints(f, s) ? 1 : 0;
            for (std::size_t e = 0; e < f.defset.size() && e < std::size_t(d); ++e) {
                if (!turnsAbout(f, e, walk)) continue;
                const std::size_t slot = turns.slot(i, e);
                KeptScan<T>* keep = walk == Walk::First ? keptScanOf(f, e) : nullptr;
                const KeptScan<T>* original = walk == Walk::Skipped && f.mirrored ? keptScanOf(f, e) : nullptr;
                turns.turns[slot] = turnAboutRidge(f, e, s, turns.lowerNormal(slot), turns.higherNormal(slot),
                                                   !parallel, keep, original);
                turns.turns[slot].worker = worker;
            }
        }
    });
    if (parallel) settings.phases.endScan();
}

template <class T>
void RegionCalculator<T>::admitTurns(std::size_t index) {
    for (std::size_t e = 0; e < std::size_t(d); ++e) {
        const std::size_t s = turns.slot(index, e);
        const RidgeTurn& turn = turns.turns[s];
        if (!turn.turned) continue;
        if (turn.ratioTie) ++ratioTies;
        std::vector<FacetT>& built = scratch[turn.worker].built;
        if (turn.lowerBuilt >= 0) admitBuilt(built, turn.lowerBuilt);
        if (turn.higherBuilt >= 0) admitBuilt(built, turn.higherBuilt);
    }
}

// Breadth-first: facets leave the queue in the order they were admitted,
// and each facet's new facets are admitted before the next facet's, as one
// facet after another would have them.
template <class T>
void RegionCalculator<T>::exploreQueue(Walk walk) {
    // The batch's facets are reused from one batch to the next, arrays and all.
    std::vector<FacetT> batch;
    const BatchSource held = [&](std::size_t i, std::vector<FacetT>&) -> const FacetT& { return batch[i]; };
    while (!pendingFacets.empty()) {
        pendingFacets.takeFront(batchFacets, batch);
        turnBatch(batch.size(), held, walk);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (turns.crowded[i] && status == RegionStatus::Ok) {
                stopAtTie();
                break;
            }
            admitTurns(i);
            if (!batch[i].mirrored) ++finishedOriginals;
            facets.push_back(batch[i]);
            reportProgress(pendingFacets.size() + batch.size() - i - 1);
        }
    }
}

// The first walk skips ridges, so facets can go missing. New facets come
// after all others, so where the first walk was complete the result is unchanged.
template <class T>
void RegionCalculator<T>::completeSkippedRidges() {
    // Each thread copies the facets it turns out of the list into a facet of
    // its own, so the list is not copied on the calling thread; a facet's
    // twin slot is all that is needed of it after the turns.
    std::vector<std::int32_t> twinSlotOf;
    for (std::size_t first = 0; first < facets.size(); first += batchFacets) {
        const std::size_t take = std::min(facets.size() - first, batchFacets);
        twinSlotOf.assign(take, -1);
        const BatchSource stored = [&](std::size_t i, std::vector<FacetT>& spare) -> const FacetT& {
            if (spare.empty()) spare.emplace_back(d);
            facets.copyInto(first + i, spare.front());
            if (spare.front().mirrored) twinSlotOf[i] = spare.front().twinSlot;
            return spare.front();
        };
        turnBatch(take, stored, Walk::Skipped);
        for (std::size_t i = 0; i < take; ++i) admitTurns(i);
        // Twins follow their originals, in the order of their slots.
        for (auto slot = twinSlotOf.rbegin(); slot != twinSlotOf.rend(); ++slot)
            if (*slot >= 0) {
                keptScans.dropThrough(std::size_t(*slot));
                break;
            }
    }
    keptScans.clear();
    exploreQueue(Walk::All);
}

#define ZREGION_EXPLORATION_INSTANCES(T)                                                  \
    template void RegionCalculator<T>::enumerateFacets();                                 \
    template void RegionCalculator<T>::stopAtTie();                                       \
    template void RegionCalculator<T>::admit(FacetT);                                     \
    template bool RegionCalculator<T>::hasTwin(const FacetT&) const;                      \
    template typename RegionCalculator<T>::FacetT RegionCalculator<T>::twinOf(const FacetT&) const; \
    template void RegionCalculator<T>::queue(FacetT&&, FacetT*);                          \
    template void RegionCalculator<T>::admitBuilt(std::vector<FacetT>&, std::int32_t);    \
    template bool RegionCalculator<T>::turnsAbout(const FacetT&, std::size_t, Walk);      \
    template KeptScan<T>* RegionCalculator<T>::keptScanOf(const FacetT&, std::size_t) const; \
    template void RegionCalculator<T>::turnBatch(std::size_t, const BatchSource&, Walk);  \
    template void RegionCalculator<T>::admitTurns(std::size_t);                           \
    template void RegionCalculator<T>::exploreQueue(Walk);                                \
    template void RegionCalculator<T>::completeSkippedRidges();
ZREGION_EXPLORATION_INSTANCES(float)
ZREGION_EXPLORATION_INSTANCES(double)

} // namespace zregion
