#include "region/FirstFacetSearch.h"

#include "region/Combinations.h"
#include "region/NormalThrough.h"
#include "geometry/Checkpoint.h"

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
bool FirstFacetSearch<T>::ties(const PointT& p, const PointT& q, const BasicDirection<T>& normal) const {
    BasicDirection<T> difference(state.d);
    difference.setDifference(p, q);
    return std::fabs(dot(normal, difference)) < state.settings.tieBound;
}

template <class T>
bool FirstFacetSearch<T>::holdsExtraPoints(const IndexList& combination, const BasicDirection<T>& normal) const {
    double length = 0;
    for (T c : normal.coords) length += double(c) * double(c);
    const double bound = onPlaneTolerance * std::sqrt(length);
    const PointT& base = state.points[combination.front()];
    BasicDirection<T> difference(state.d);
    std::int32_t onPlane = 0;
    for (const PointT& p : state.points) {
        difference.setDifference(p, base);
        onPlane += std::fabs(double(dot(normal, difference))) <= bound ? 1 : 0;
    }
    return onPlane > state.d;
}

// A combination is a first facet when its hyperplane has a tie at position k
// and the run of tied neighbours around k is exactly its own d points: a tie
// among other points would build a "facet" of points off one hyperplane. A
// longer run that holds the combination is a crowded hyperplane at the depth.
template <class T>
typename FirstFacetSearch<T>::Verdict FirstFacetSearch<T>::judgeCombination(const IndexList& order,
                                                                           const IndexList& combination,
                                                                           const BasicDirection<T>& normal) const {
    const std::int32_t d = state.d, n = state.n, k = state.k;
    auto at = [&](std::int32_t pos) -> const PointT& { return state.points[order[pos]]; };
    const bool tieAbove = k < n - 1 && ties(at(k), at(k + 1), normal);
    const bool tieBelow = k > 0 && ties(at(k - 1), at(k), normal);
    if (!tieAbove && !tieBelow) return Verdict::Rejected;

    std::int32_t lo = k;
    while (lo > 0 && ties(at(lo - 1), at(lo), normal)) --lo;
    std::int32_t hi = k;
    while (hi < n - 1 && ties(at(hi), at(hi + 1), normal)) ++hi;
    if (hi - lo + 1 < d || (hi - lo + 1 > d && onPlaneTolerance < 0)) return Verdict::Rejected;

    IndexList run(order.begin() + lo, order.begin() + hi + 1);
    IndexList members = combination;
    std::sort(run.begin(), run.end());
    std::sort(members.begin(), members.end());
    if (hi - lo + 1 == d) return run == members ? Verdict::Accepted : Verdict::Rejected;
    const bool crowded = std::includes(run.begin(), run.end(), members.begin(), members.end()) &&
                         holdsExtraPoints(combination, normal);
    return crowded ? Verdict::Crowded : Verdict::Rejected;
}

template <class T>
IndexList FirstFacetSearch<T>::firstCombination() const {
    const std::int32_t d = state.d, n = state.n, k = state.k;
    const std::int32_t start = state.settings.searchFromDepth ? std::clamp(k - d / 2, 0, n - d) : 0;
    IndexList combination(static_cast<std::size_t>(d));
    for (std::int32_t i = 0; i < d; ++i) combination[i] = start + i;
    return combination;
}

// Tries the d-point combinations in lexicographic order until one passes. A
// search that starts inside the sequence goes on from its beginning after
// the last combination.
template <class T>
typename FirstFacetSearch<T>::Outcome FirstFacetSearch<T>::find() const {
    const std::int32_t d = state.d, n = state.n;
    const IndexList start = firstCombination();
    IndexList fdefset = start;
    bool wrapped = start.front() == 0;
    // Each combination sorts the n points; a few ten thousand points sorted take a few ms.
    CheckpointCounter check(state.settings.checkpoint, 1 << 15);
    while (true) {
        check.advance(std::size_t(n));
        if (fdefset.front() < 0) {
            if (wrapped) return {};
            wrapped = true;
            for (std::int32_t i = 0; i < d; ++i) fdefset[i] = i;
        }
        if (wrapped && start.front() != 0 && fdefset == start) return {};
        BasicDirection<T> normal(d);
        normal.coords = normalThrough(state, fdefset);
        // No tie can be found along a normal that is not finite, so it is not sorted by.
        if (allFinite(normal)) {
            IndexList order = state.points.orderByDirection(normal);
            const Verdict verdict = judgeCombination(order, fdefset, normal);
            if (verdict == Verdict::Accepted) return {Found{std::move(normal), std::move(order)}, false};
            if (verdict == Verdict::Crowded) return {std::nullopt, true};
        }
        fdefset = nextDefiningSet(fdefset, d, n);
    }
}

// The first facet's points are found by position in the new order: the run
// of ties ending at k from below, followed by the points above it.
template <class T>
BasicFacet<T> FirstFacetSearch<T>::firstFacet(const BasicDirection<T>& normal) const {
    const std::int32_t d = state.d, n = state.n;
    std::int32_t s = state.k;
    while (s > 0 && ties(state.points[s - 1], state.points[s], normal)) --s;
    FacetT ffacet(d);
    ffacet.normal = normal;
    ffacet.belowCount = s;
    Bits fscheme(static_cast<std::size_t>(n));
    for (std::int32_t i = s + d; i < n; ++i) fscheme.set(i);
    ffacet.scheme = fscheme;
    ffacet.defset.resize(std::size_t(d));
    for (std::int32_t e = 0; e < d; ++e) ffacet.defset[e] = s + e;
    ffacet.droppedIndex = s > 0 ? 0 : n - 1;
    ffacet.addedIndex = s;
    ffacet.mirrored = false;
    return ffacet;
}

template class FirstFacetSearch<float>;
template class FirstFacetSearch<double>;

} // namespace zregion
