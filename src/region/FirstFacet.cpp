#include "region/RegionCalculator.h"

#include "region/Combinations.h"
#include "region/NormalThrough.h"

#include <algorithm>
#include <cmath>

namespace zregion {

namespace {

template <class T>
bool allFinite(const BasicDirection<T>& u) {
    return std::all_of(u.coords.begin(), u.coords.end(), [](T c) { return std::isfinite(c); });
}

} // namespace

// A difference that is not a number fails the comparison and so never ties.
template <class T>
bool RegionCalculator<T>::ties(const PointT& p, const PointT& q, const BasicDirection<T>& normal) const {
    BasicDirection<T> difference(d);
    difference.setDifference(p, q);
    return std::fabs(dot(normal, difference)) < settings.tieBound;
}

// A combination is a first facet when its hyperplane has a tie at position k
// and the run of tied neighbours around k is exactly its own d points: a tie
// among other points would build a "facet" of points off one hyperplane.
template <class T>
bool RegionCalculator<T>::acceptsCombination(const IndexList& order, const IndexList& combination,
                                             const BasicDirection<T>& normal) const {
    auto at = [&](std::int32_t pos) -> const PointT& { return points[order[pos]]; };
    const bool tieAbove = k < n - 1 && ties(at(k), at(k + 1), normal);
    const bool tieBelow = k > 0 && ties(at(k - 1), at(k), normal);
    if (!tieAbove && !tieBelow) return false;

    std::int32_t lo = k;
    while (lo > 0 && ties(at(lo - 1), at(lo), normal)) --lo;
    std::int32_t hi = k;
    while (hi < n - 1 && ties(at(hi), at(hi + 1), normal)) ++hi;
    if (hi - lo + 1 != d) return false;

    IndexList run(order.begin() + lo, order.begin() + hi + 1);
    IndexList members = combination;
    std::sort(run.begin(), run.end());
    std::sort(members.begin(), members.end());
    return run == members;
}

template <class T>
IndexList RegionCalculator<T>::firstCombination() const {
    const std::int32_t start = settings.searchFromDepth ? std::clamp(k - d / 2, 0, n - d) : 0;
    IndexList combination(static_cast<std::size_t>(d));
    for (std::int32_t i = 0; i < d; ++i) combination[i] = start + i;
    return combination;
}

// Tries the d-point combinations in lexicographic order until one passes;
// false when every combination has been tried. A search that starts inside
// the sequence goes on from its beginning after the last combination.
template <class T>
bool RegionCalculator<T>::findFirstFacet(FacetT& ffacet) {
    const IndexList start = firstCombination();
    IndexList fdefset = start;
    bool wrapped = start.front() == 0;
    while (true) {
        if (fdefset.front() < 0) {
            if (wrapped) return false;
            wrapped = true;
            for (std::int32_t i = 0; i < d; ++i) fdefset[i] = i;
        }
        if (wrapped && start.front() != 0 && fdefset == start) return false;
        ffacet.defset = fdefset;
        ffacet.normal.coords = normalThrough(*this, ffacet.defset);
        // No tie can be found along a normal that is not finite, so it is not sorted by.
        if (allFinite(ffacet.normal)) {
            noteSortDirection(ffacet.normal);
            const IndexList order = points.orderByDirection(ffacet.normal);
            if (acceptsCombination(order, fdefset, ffacet.normal)) {
                this->reorder(order);
                return true;
            }
        }
        fdefset = nextDefiningSet(fdefset, d, n);
    }
}

// The first facet's points are found by position in the new order: the run
// of ties ending at k from below, followed by the points above it.
template <class T>
void RegionCalculator<T>::setUpFirstFacet(FacetT& ffacet) {
    std::int32_t s = k;
    while (s > 0 && ties(points[s - 1], points[s], ffacet.normal)) --s;
    ffacet.belowCount = s;
    Bits fscheme(static_cast<std::size_t>(n));
    for (std::int32_t i = s + d; i < n; ++i) fscheme.set(i);
    ffacet.scheme = fscheme;
    for (std::int32_t e = 0; e < d; ++e) ffacet.defset[e] = s + e;
    ffacet.droppedIndex = s > 0 ? 0 : n - 1;
    ffacet.addedIndex = s;
    ffacet.mirrored = false;
    admit(ffacet);
    settings.phases.endPhase();
}

#define ZREGION_FIRST_FACET_INSTANCES(T)                                                                  \
    template bool RegionCalculator<T>::ties(const PointT&, const PointT&, const BasicDirection<T>&) const; \
    template bool RegionCalculator<T>::acceptsCombination(const IndexList&, const IndexList&,             \
                                                          const BasicDirection<T>&) const;                \
    template bool RegionCalculator<T>::findFirstFacet(FacetT&);                                           \
    template IndexList RegionCalculator<T>::firstCombination() const;                                     \
    template void RegionCalculator<T>::setUpFirstFacet(FacetT&);
ZREGION_FIRST_FACET_INSTANCES(float)
ZREGION_FIRST_FACET_INSTANCES(double)

} // namespace zregion
