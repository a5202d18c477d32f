#include "region/RegionCalculator.h"

#include <algorithm>

namespace zregion {

template <class T>
void RegionCalculator<T>::enumerateFacets() {
    status = preconditionStatus();
    if (status == RegionStatus::Ok) {
        FacetT ffacet(d);
        if (findFirstFacet(ffacet)) {
            setUpFirstFacet(ffacet);
            exploreQueue(false);
            if (status == RegionStatus::Ok) completeSkippedRidges();
            if (status != RegionStatus::Ok) facets.clear();
            return;
        }
        status = RegionStatus::NoFirstFacet;
    }
    // A computation without a first facet still leaves its four timing figures.
    settings.phases.endPhase();
}

// Records f, queues it, and queues its opposite-side twin when the twin's
// defining block covers position k as well.
template <class T>
void RegionCalculator<T>::admit(const FacetT& f) {
    if (!passesAudit(f)) return;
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

// Breadth-first: facets leave the queue in the order they were admitted.
// The first walk rotates a facet about every ridge but the one opposite the
// point it gained and leaves twins unexplored; the completion walk rotates
// about every ridge.
template <class T>
void RegionCalculator<T>::exploreQueue(bool allRidges) {
    while (!pendingFacets.empty()) {
        FacetT currfacet = std::move(pendingFacets.front());
        pendingFacets.pop_front();
        if (allRidges || !currfacet.mirrored) {
            for (std::size_t e = 0; e < currfacet.defset.size(); ++e)
                if (allRidges || currfacet.defset[e] != currfacet.addedIndex) rotateAboutRidge(currfacet, e);
        }
        facets.push_back(std::move(currfacet));
        reportProgress();
    }
}

// The first walk skips ridges, so facets can go missing: rotate every
// finished facet about the ridges it skipped, and everything found that way
// about all of its ridges. New facets come after all others, so where the
// first walk was complete the result is unchanged.
template <class T>
void RegionCalculator<T>::completeSkippedRidges() {
    const std::size_t finished = facets.size();
    auto it = facets.begin();
    for (std::size_t i = 0; i < finished; ++i, ++it) {
        FacetT& f = *it;
        for (std::size_t e = 0; e < f.defset.size(); ++e)
            if (f.mirrored || f.defset[e] == f.addedIndex) rotateAboutRidge(f, e);
    }
    exploreQueue(true);
}

#define ZREGION_EXPLORATION_INSTANCES(T)                        \
    template void RegionCalculator<T>::enumerateFacets();       \
    template void RegionCalculator<T>::admit(const FacetT&);    \
    template void RegionCalculator<T>::exploreQueue(bool);      \
    template void RegionCalculator<T>::completeSkippedRidges();
ZREGION_EXPLORATION_INSTANCES(float)
ZREGION_EXPLORATION_INSTANCES(double)

} // namespace zregion
