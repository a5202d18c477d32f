#include "region/RegionCalculator.h"

#include <algorithm>
#include <iterator>

namespace zregion {

namespace {

// Facets turned between two rounds of admissions: enough for the threads to
// share, few enough that the turned normals stay small beside the result.
constexpr std::size_t batchFacets = 8192;
// Facets one thread takes at a time.
constexpr std::size_t blockFacets = 32;

} // namespace

template <class T>
void RegionCalculator<T>::enumerateFacets() {
    status = preconditionStatus();
    if (status == RegionStatus::Ok) {
        FacetT ffacet(d);
        packPoints();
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

// Once a facet is refused nothing more is admitted and the queue is empty,
// so the exploration ends with the facet it is turning.
template <class T>
bool RegionCalculator<T>::admissible(const FacetT& f) {
    if (status != RegionStatus::Ok) return false;
    if (!settings.freeOfTies || settings.freeOfTies(points, f)) return true;
    status = RegionStatus::TiesMet;
    pendingFacets.clear();
    return false;
}

// Records f, queues it, and queues its opposite-side twin when the twin's
// defining block covers position k as well.
template <class T>
void RegionCalculator<T>::admit(const FacetT& f) {
    if (!passesAudit(f) || !admissible(f)) return;
    seenFacets.insert(f);
    pendingFacets.push_back(f);
    const std::int32_t lo = std::min(k, n - 1 - k);
    const std::int32_t hi = std::max(k, n - 1 - k);
    if (f.belowCount - 1 < lo && f.belowCount + d > hi) {
        FacetT t = f;
        t.normal.negate();
        t.belowCount = n - t.belowCount - d;
        t.scheme.flip();
        for (std::int32_t e : t.defset) t.scheme.reset(e);
        t.mirrored = true;
        pendingFacets.push_back(std::move(t));
    }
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

// A turn reads only its facet and the points, so the turns of a batch can
// be computed in any order, on any thread, before any of them is admitted.
template <class T>
void RegionCalculator<T>::turnBatch(const std::vector<const FacetT*>& batch, Walk walk) {
    WorkerPool& workers = pool();
    turns.reset(batch.size(), std::size_t(d));
    const bool parallel = workers.size() > 1;
    if (parallel) settings.phases.startScan();
    workers.forEach(batch.size(), blockFacets, [&](std::size_t begin, std::size_t end, unsigned worker) {
        for (std::size_t i = begin; i < end; ++i) {
            const FacetT& f = *batch[i];
            for (std::size_t e = 0; e < f.defset.size() && e < std::size_t(d); ++e) {
                if (!turnsAbout(f, e, walk)) continue;
                const std::size_t s = turns.slot(i, e);
                turns.turns[s] = turnAboutRidge(f, e, scratch[worker], turns.lowerNormal(s), turns.higherNormal(s),
                                                !parallel);
            }
        }
    });
    if (parallel) settings.phases.endScan();
}

template <class T>
void RegionCalculator<T>::admitTurns(const FacetT& currfacet, std::size_t index) {
    for (std::size_t e = 0; e < std::size_t(d); ++e) {
        const std::size_t s = turns.slot(index, e);
        const RidgeTurn& turn = turns.turns[s];
        if (!turn.turned) continue;
        if (turn.ratioTie) ++ratioTies;
        if (turn.lowerCount - 1 < k) admitTurned(currfacet, e, turn.gl, turns.lowerNormal(s), turn.lowerCount, false);
        if (turn.higherCount + d > k)
            admitTurned(currfacet, e, turn.gh, turns.higherNormal(s), turn.higherCount, true);
    }
}

// Breadth-first: facets leave the queue in the order they were admitted,
// and each facet's new facets are admitted before the next facet's, as one
// facet after another would have them.
template <class T>
void RegionCalculator<T>::exploreQueue(Walk walk) {
    std::vector<FacetT> batch;
    std::vector<const FacetT*> view;
    while (!pendingFacets.empty()) {
        const std::size_t take = std::min(pendingFacets.size(), batchFacets);
        batch.assign(std::make_move_iterator(pendingFacets.begin()),
                     std::make_move_iterator(pendingFacets.begin() + std::ptrdiff_t(take)));
        pendingFacets.erase(pendingFacets.begin(), pendingFacets.begin() + std::ptrdiff_t(take));
        view.clear();
        for (const FacetT& f : batch) view.push_back(&f);
        turnBatch(view, walk);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            admitTurns(batch[i], i);
            facets.push_back(std::move(batch[i]));
            reportProgress(pendingFacets.size() + batch.size() - i - 1);
        }
    }
}

// The first walk skips ridges, so facets can go missing. New facets come
// after all others, so where the first walk was complete the result is unchanged.
template <class T>
void RegionCalculator<T>::completeSkippedRidges() {
    std::vector<const FacetT*> view;
    auto it = facets.begin();
    while (it != facets.end()) {
        view.clear();
        for (; it != facets.end() && view.size() < batchFacets; ++it) view.push_back(&*it);
        turnBatch(view, Walk::Skipped);
        for (std::size_t i = 0; i < view.size(); ++i) admitTurns(*view[i], i);
    }
    exploreQueue(Walk::All);
}

#define ZREGION_EXPLORATION_INSTANCES(T)                                                  \
    template void RegionCalculator<T>::enumerateFacets();                                 \
    template bool RegionCalculator<T>::admissible(const FacetT&);                         \
    template void RegionCalculator<T>::admit(const FacetT&);                              \
    template bool RegionCalculator<T>::turnsAbout(const FacetT&, std::size_t, Walk);      \
    template void RegionCalculator<T>::turnBatch(const std::vector<const FacetT*>&, Walk); \
    template void RegionCalculator<T>::admitTurns(const FacetT&, std::size_t);            \
    template void RegionCalculator<T>::exploreQueue(Walk);                                \
    template void RegionCalculator<T>::completeSkippedRidges();
ZREGION_EXPLORATION_INSTANCES(float)
ZREGION_EXPLORATION_INSTANCES(double)

} // namespace zregion
