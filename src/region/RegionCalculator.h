#pragma once

#include "geometry/PointSet.h"
#include "region/Facet.h"
#include "region/FacetAudit.h"
#include "region/PhaseHook.h"
#include "region/RegionStatus.h"
#include "region/SeenFacetSet.h"

#include <cstddef>
#include <functional>
#include <list>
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
    PhaseHook phases;
    // Checks every facet in double precision as it is admitted; the first
    // that is none ends the walk with status Drifted and no facets.
    bool auditFacets = false;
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
    std::list<FacetT> facets;
    T alpha;
    std::list<FacetT> pendingFacets;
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
    // Built once the points have their final order, when auditFacets is set.
    std::optional<FacetAudit<T>> audit;

    // Centres the points on their mean, orders them by the all-ones direction
    // and computes k = trunc(n * alpha). Checks nothing: enumerateFacets does.
    RegionCalculator(T alpha, std::int32_t d, std::int32_t n, std::vector<PointT> points,
                     RegionSettings<T> settings = {});

    void enumerateFacets();
    std::list<FacetT> assembleFacets();

    std::vector<T> computeExtreme(const IndexList& order) const;
    Rows<T> differenceBundle(const IndexList& indexList) const;
    IndexList nextCombination(const IndexList& comb, std::int32_t N) const;
    IndexList nextDefiningSet(const IndexList& indexList, std::int32_t N) const;

    // The weight total of a vertex: n * alpha rounded to the number type.
    T weightTotal() const;

private:
    RegionStatus preconditionStatus();

    bool findFirstFacet(FacetT& ffacet);
    IndexList firstCombination() const;
    bool ties(const PointT& p, const PointT& q, const BasicDirection<T>& normal) const;
    bool acceptsCombination(const IndexList& order, const IndexList& combination,
                            const BasicDirection<T>& normal) const;
    void setUpFirstFacet(FacetT& ffacet);

    bool passesAudit(const FacetT& f);
    void admit(const FacetT& f);
    void exploreQueue(bool allRidges);
    void completeSkippedRidges();
    void rotateAboutRidge(FacetT& currfacet, std::size_t droppedEntry);
    std::vector<T> normalThrough(const IndexList& defset) const;
    void refreshNormal(FacetT& facet) const;
    void admitTurned(const FacetT& currfacet, std::size_t droppedEntry, std::int32_t g,
                     const BasicDirection<T>& normal, std::int32_t count, bool droppedAbove);

    std::size_t fullWeightCount() const;
    std::vector<T> extremeFrom(const IndexList& order, std::vector<T> sum, std::size_t from) const;
    std::vector<T> sumOfPositions(const IndexList& order, std::size_t count) const;
    void placeDefiningSet(IndexList& bp, const FacetT& facet, const IndexList& ds) const;
    bool isOnePoint(const FacetT& facet) const;
    void reportProgress() const;
};

extern template class RegionCalculator<float>;
extern template class RegionCalculator<double>;

} // namespace zregion
