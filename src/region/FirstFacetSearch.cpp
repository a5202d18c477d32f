#include "region/FirstFacetSearch.h"

#include "region/Combinations.h"
#include "region/DirectFirstFacet.h"
#include "region/NormalThrough.h"
#include "geometry/Checkpoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
// Only positions known0 to known1 - 1 of the order are read; a run that would
// go on beyond them leaves the verdict to the whole order.
template <class T>
typename FirstFacetSearch<T>::Verdict FirstFacetSearch<T>::judgeCombination(const IndexList& order,
                                                                           const IndexList& combination,
                                                                           const BasicDirection<T>& normal,
                                                                           std::int32_t known0,
                                                                           std::int32_t known1) const {
    const std::int32_t d = state.d, n = state.n, k = state.k;
    auto at = [&](std::int32_t pos) -> const PointT& { return state.points[order[pos]]; };
    const bool tieAbove = k < n - 1 && ties(at(k), at(k + 1), normal);
    const bool tieBelow = k > 0 && ties(at(k - 1), at(k), normal);
    if (!tieAbove && !tieBelow) return Verdict::Rejected;

    std::int32_t lo = k;
    while (lo > known0 && ties(at(lo - 1), at(lo), normal)) --lo;
    std::int32_t hi = k;
    while (hi < known1 - 1 && ties(at(hi), at(hi + 1), normal)) ++hi;
    if ((lo == known0 && lo > 0) || (hi == known1 - 1 && hi < n - 1)) return Verdict::Undecided;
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

// Nearly every combination is judged by a few positions around k, so only
// those are sorted out of the order along the normal; the whole order is
// made when the run of ties reaches beyond them, and for a facet found,
// which keeps it.
template <class T>
typename FirstFacetSearch<T>::Verdict FirstFacetSearch<T>::judgeAlong(const IndexList& combination,
                                                                     const BasicDirection<T>& normal,
                                                                     IndexList& order) const {
    const std::int32_t n = state.n, k = state.k, reach = state.d + 1;
    const std::int32_t known0 = std::max(k - reach, 0), known1 = std::min(k + reach + 1, n);
    order = state.points.orderBetween(normal, std::size_t(known0), std::size_t(known1));
    Verdict verdict = judgeCombination(order, combination, normal, known0, known1);
    if (verdict == Verdict::Undecided || verdict == Verdict::Accepted) {
        order = state.points.orderByDirection(normal);
        verdict = judgeCombination(order, combination, normal, 0, n);
    }
    return verdict;
}

template <class T>
typename FirstFacetSearch<T>::CombinationCursor FirstFacetSearch<T>::firstCombination() const {
    const std::int32_t d = state.d, n = state.n, k = state.k;
    const std::int32_t start = state.settings.searchFromDepth ? std::clamp(k - d / 2, 0, n - d) : 0;
    CombinationCursor cursor;
    cursor.start.resize(static_cast<std::size_t>(d));
    for (std::int32_t i = 0; i < d; ++i) cursor.start[i] = start + i;
    cursor.combination = cursor.start;
    cursor.wrapped = start == 0;
    return cursor;
}

// Counts the points that come before all of the combination's points, and
// those after all of them, along the normal: when more than k come before
// or more than n - 1 - k after, no run of ties that is the combination can
// hold position k, so the sort that would show it is saved. The projections
// are those the sort compares. scanned grows by the points looked at. A
// search that looks for crowded hyperplanes counts only the points beyond
// tieReach: no run of ties, n steps of the tie bound at most, reaches the
// combination from them.
template <class T>
bool FirstFacetSearch<T>::mayAccept(const IndexList& combination, const BasicDirection<T>& normal,
                                    std::size_t& scanned) const {
    const std::int32_t d = state.d, n = state.n, k = state.k;
    const T margin = onPlaneTolerance >= 0 ? tieReach(normal) : T(0);
    if (!std::isfinite(margin)) return true;
    auto projection = [&](std::int32_t i) {
        const T* x = state.coordinatesOf(i);
        T s = 0;
        for (std::int32_t c = 0; c < d; ++c) s = stored<T>(double(x[c]) * double(normal.coords[c]) + double(s));
        return s;
    };
    T low = std::numeric_limits<T>::infinity(), high = -low;
    for (std::int32_t i : combination) {
        const T p = projection(i);
        if (std::isnan(p)) return true;
        low = std::min(low, p);
        high = std::max(high, p);
    }
    low = stored<T>(double(low) - double(margin));
    high = stored<T>(double(high) + double(margin));
    std::int32_t before = 0, after = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const T p = projection(i);
        if (p < low) {
            if (++before > k) {
                scanned += std::size_t(i) + 1;
                return false;
            }
        } else if (p > high || std::isnan(p)) {
            if (++after > n - 1 - k) {
                scanned += std::size_t(i) + 1;
                return false;
            }
        }
    }
    scanned += std::size_t(n);
    return true;
}

template <class T>
double FirstFacetSearch<T>::largestCoordinateOf(const RegionState<T>& state) {
    double largest = 0;
    for (const PointT& p : state.points)
        for (T c : p.coords) largest = std::max(largest, std::fabs(double(c)));
    return largest;
}

// n steps of the tie bound along the normal, each widened by the rounding
// that separates a tie's difference from the difference of two projections,
// with room for the rounding of the margin itself.
template <class T>
T FirstFacetSearch<T>::tieReach(const BasicDirection<T>& normal) const {
    double weight = 0;
    for (T c : normal.coords) weight += std::fabs(double(c));
    const double unit = std::numeric_limits<T>::epsilon();
    const double rounding = 8.0 * double(state.d + 2) * unit * weight * largestCoordinate;
    const double reach = (double(state.n) + 2) * (double(state.settings.tieBound) + 2 * rounding);
    return stored<T>(reach * (1 + 16 * unit));
}

// The direct search's d points are judged as a combination is, along the
// normal through them in either sense.
template <class T>
typename FirstFacetSearch<T>::Outcome FirstFacetSearch<T>::findDirect() const {
    const std::optional<IndexList> held = DirectFirstFacet<T>(state).find();
    if (!held) return {};
    BasicDirection<T> normal(state.d);
    normal.coords = normalThrough(state, *held);
    if (!allFinite(normal)) return {};
    std::size_t scanned = 0;
    for (int sense = 0; sense < 2; ++sense, normal.negate()) {
        if (!mayAccept(*held, normal, scanned)) continue;
        IndexList order;
        const Verdict verdict = judgeAlong(*held, normal, order);
        if (verdict == Verdict::Accepted) return {Found{std::move(normal), std::move(order)}, false};
        if (verdict == Verdict::Crowded) return {std::nullopt, true};
    }
    return {};
}

// The combinations come first, so that data whose first facet lies among
// the first few keep the facet order they always had; on data where it
// does not (the hull of points in a cube: thousands of combinations), the
// search from depth turns onto a first facet directly once the combinations
// have looked at as many points as a few dozen turns would, and goes on
// with the combinations only when that fails.
template <class T>
typename FirstFacetSearch<T>::Outcome FirstFacetSearch<T>::find() const {
    CombinationCursor cursor = firstCombination();
    const bool direct = state.settings.searchFromDepth && state.settings.turnToFirstFacet;
    const std::size_t budget = std::size_t(directBudgetTurns) * std::size_t(std::max(state.n, 1));
    if (direct) {
        Outcome first = findCombination(cursor, budget);
        if (first.found || first.tieMet || cursor.done) return first;
        Outcome turned = findDirect();
        if (turned.found || turned.tieMet) return turned;
    }
    return findCombination(cursor, std::numeric_limits<std::size_t>::max());
}

// Tries the d-point combinations in lexicographic order from the cursor
// until one passes or the points looked at exceed the budget. A search that
// starts inside the sequence goes on from its beginning after the last
// combination; cursor.done tells that every combination has been tried.
template <class T>
typename FirstFacetSearch<T>::Outcome FirstFacetSearch<T>::findCombination(CombinationCursor& cursor,
                                                                          std::size_t budget) const {
    const std::int32_t d = state.d, n = state.n;
    std::size_t scanned = 0;
    IndexList& fdefset = cursor.combination;
    // A combination looks at up to n points and the one that passes sorts
    // them; a few ten thousand points looked at take well under a ms.
    CheckpointCounter check(state.settings.checkpoint, 1 << 15);
    // A hull's search tries thousands of combinations, each solved in the
    // same working arrays.
    RotationScratch<T> solving;
    solving.reserve(0, std::size_t(d));
    BasicDirection<T> normal(d);
    while (scanned <= budget) {
        const std::size_t scannedBefore = scanned;
        if (fdefset.front() < 0) {
            if (cursor.wrapped) {
                cursor.done = true;
                return {};
            }
            cursor.wrapped = true;
            for (std::int32_t i = 0; i < d; ++i) fdefset[i] = i;
        }
        if (cursor.wrapped && cursor.start.front() != 0 && fdefset == cursor.start) {
            cursor.done = true;
            return {};
        }
        normalInto(state, fdefset.data(), solving, normal.coords.data());
        // No tie can be found along a normal that is not finite, so it is not sorted by.
        if (allFinite(normal) && mayAccept(fdefset, normal, scanned)) {
            IndexList order;
            const Verdict verdict = judgeAlong(fdefset, normal, order);
            scanned += std::size_t(n);
            if (verdict == Verdict::Accepted) return {Found{std::move(normal), std::move(order)}, false};
            if (verdict == Verdict::Crowded) return {std::nullopt, true};
        }
        scanned += std::size_t(d);
        check.advance(scanned - scannedBefore);
        fdefset = nextDefiningSet(fdefset, d, n);
    }
    return {};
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
    if (state.carriesBelowSums()) ffacet.below = state.sumOfFirst(s);
    return ffacet;
}

template class FirstFacetSearch<float>;
template class FirstFacetSearch<double>;

} // namespace zregion
