#pragma once

#include "region/Facet.h"
#include "region/KeptScans.h"
#include "region/RatioScan.h"
#include "region/RegionState.h"
#include "region/RidgeTurn.h"
#include "region/SeenFacetSet.h"

#include <cstddef>
#include <cstdint>

namespace zregion {

// The rotation of a facet's hyperplane about one of its ridges, in both
// senses, to the first point met on either side. It reads the state's
// points and the facets seen before the batch and changes nothing, so the
// turns of a batch run on any thread, each with working arrays of its own.
template <class T>
class RidgeRotation {
public:
    using FacetT = BasicFacet<T>;

    // onPlaneTolerance: the distance of a point on a hyperplane for holdsExtraPoints.
    RidgeRotation(const RegionState<T>& state, const SeenFacetSet& seen, double onPlaneTolerance)
        : state(state), seen(seen), onPlaneTolerance(onPlaneTolerance), d(state.d), n(state.n), k(state.k) {}

    // Turns currfacet about the ridge without its defining member at
    // droppedEntry; the new facets' normals go to lowerNormal and
    // higherNormal, the facets not seen before to s.built. timeScan: tell the
    // phase hook of the scan. keep receives the scan for a twin's later turn,
    // original is such a kept scan.
    RidgeTurn turnAboutRidge(const FacetT& currfacet, std::size_t droppedEntry, RotationScratch<T>& s, T* lowerNormal,
                             T* higherNormal, bool timeScan, KeptScan<T>* keep, const KeptScan<T>* original) const;
    // Whether the facet's hyperplane holds more points than its d.
    bool holdsExtraPoints(const FacetT& f, RotationScratch<T>& s) const;

private:
    const RegionState<T>& state;
    const SeenFacetSet& seen;
    double onPlaneTolerance;
    std::int32_t d;
    std::int32_t n;
    std::int32_t k;

    std::int32_t ridgeBase(const FacetT& currfacet, std::size_t droppedEntry) const;
    void rotationVector(const FacetT& currfacet, std::size_t droppedEntry, RotationScratch<T>& s) const;
    T* offsetsFrom(const FacetT& currfacet, std::int32_t a, RotationScratch<T>& s) const;
    void markNotCandidates(const FacetT& currfacet, T* values) const;
    RatioScan<T> scanRatios(const FacetT& currfacet, std::int32_t a, RotationScratch<T>& s, bool timeScan) const;
    void turnNormal(const T* u, const T* rotvec, std::int32_t taken, T ratio, bool positive, T* turned) const;
    bool negativeSideIsLower(std::int32_t a, std::int32_t r, const T* vecn) const;
    void carryBelow(const FacetT& currfacet, std::int32_t r, std::int32_t g, bool droppedAbove, FacetT& f) const;
    std::int32_t buildCandidate(const FacetT& currfacet, std::size_t droppedEntry, std::int32_t g, std::int32_t count,
                                bool droppedAbove, RotationScratch<T>& s, T* normal) const;
};

extern template class RidgeRotation<float>;
extern template class RidgeRotation<double>;

} // namespace zregion
