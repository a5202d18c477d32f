#include "region/RidgeRotation.h"

#include "region/NormalThrough.h"
#include "region/TwinFacets.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace zregion {

// The base point must lie on the ridge; when the dropped point is the one
// the facet gained, another ridge member serves.
template <class T>
std::int32_t RidgeRotation<T>::ridgeBase(const FacetT& currfacet, std::size_t droppedEntry) const {
    const std::int32_t r = currfacet.defset[droppedEntry];
    std::int32_t a = currfacet.addedIndex;
    if (a == r) a = currfacet.defset[droppedEntry == 0 ? 1 : 0];
    return a;
}

// rotvec: the normal of the hyperplane through the ridge and the point q the
// facet dropped last, which takes r's place in the defining set.
template <class T>
void RidgeRotation<T>::rotationVector(const FacetT& currfacet, std::size_t droppedEntry,
                                         RotationScratch<T>& s) const {
    std::copy_n(currfacet.defset.begin(), std::size_t(d), s.defset.begin());
    s.defset[droppedEntry] = currfacet.droppedIndex;
    normalInto(state, s.defset.data(), s, s.rotvec.data());
}

// Every ridge but the one without the point the facet gained has that point
// as its base, so the offsets along the facet's normal are computed at most
// twice per facet instead of once per ridge.
template <class T>
T* RidgeRotation<T>::offsetsFrom(const FacetT& currfacet, std::int32_t a, RotationScratch<T>& s) const {
    const std::size_t slot = a == currfacet.addedIndex ? 0 : 1;
    if (s.offsetBase[slot] != a) {
        const T* xa = state.packed.data() + std::size_t(a) * std::size_t(d);
        if constexpr (std::is_same_v<T, double>)
            state.columns.offsets(xa, currfacet.normal.coords.data(), s.offsets[slot].data());
        else
            offsetsOf(state.packed.data(), d, n, xa, currfacet.normal.coords.data(), s.offsets[slot].data());
        s.offsetBase[slot] = a;
        s.offsetsMarked[slot] = false;
    }
    return s.offsets[slot].data();
}

// The points of the defining set and q are never candidates; their ratios
// are not numbers, which no scan takes. Every ridge of a facet leaves out
// the same points, so the offsets stay marked for the facet's next ridges.
template <class T>
void RidgeRotation<T>::markNotCandidates(const FacetT& currfacet, T* values) const {
    const T notCandidate = std::numeric_limits<T>::quiet_NaN();
    for (std::int32_t e : currfacet.defset) values[std::size_t(e)] = notCandidate;
    if (currfacet.droppedIndex >= 0 && currfacet.droppedIndex < n)
        values[std::size_t(currfacet.droppedIndex)] = notCandidate;
}

// The ratio of every point but those of the defining set and q. In double
// precision the offsets along the facet's normal carry the marks, so the
// scan makes each ratio and compares it with the bests in registers.
template <class T>
RatioScan<T> RidgeRotation<T>::scanRatios(const FacetT& currfacet, std::int32_t a, RotationScratch<T>& s,
                                             bool timeScan) const {
    if (timeScan) state.settings.phases.startScan();
    T* along = offsetsFrom(currfacet, a, s);
    const T* xa = state.packed.data() + std::size_t(a) * std::size_t(d);
    RatioScan<T> scan;
    if constexpr (std::is_same_v<T, double>) {
        markNotCandidates(currfacet, along);
        s.offsetsMarked[a == currfacet.addedIndex ? 0 : 1] = true;
        scan = state.columns.scanRatios(xa, s.rotvec.data(), along);
    } else {
        ratiosOf(state.packed.data(), d, n, xa, s.rotvec.data(), along, s.ratios.data());
        markNotCandidates(currfacet, s.ratios.data());
        scan = offerEach(s.ratios.data(), n);
    }
    if (timeScan) state.settings.phases.endScan();
    return scan;
}

// The side's normal: u turned by the ratio taken; a side on which no point
// was met turns all the way to the hyperplane through the ridge and q.
template <class T>
void RidgeRotation<T>::turnNormal(const T* u, const T* rotvec, std::int32_t taken, T ratio, bool positive,
                                     T* turned) const {
    for (std::int32_t i = 0; i < d; ++i) {
        if (taken < 0)
            turned[i] = positive ? rotvec[i] : stored<T>(double(rotvec[i]) * -1.0);
        else
            turned[i] = stored<T>(double(u[i]) + double(stored<T>(double(rotvec[i]) * double(ratio))));
    }
}

// r falls below the hyperplane of the lower facet: when its projection on
// the negative side's normal is negative, that side is the lower one.
template <class T>
bool RidgeRotation<T>::negativeSideIsLower(std::int32_t a, std::int32_t r, const T* vecn) const {
    const T* xa = state.packed.data() + std::size_t(a) * std::size_t(d);
    const T* xr = state.packed.data() + std::size_t(r) * std::size_t(d);
    T s = 0;
    for (std::int32_t i = 0; i < d; ++i) {
        const T delta = stored<T>(double(xr[i]) - double(xa[i]));
        s = stored<T>(double(delta) * double(vecn[i]) + double(s));
    }
    return s < T(0);
}

// Turns currfacet's hyperplane about the ridge "defset without the entry at
// droppedEntry" in both senses. No candidate's ratio lies strictly between 0
// and the one taken, so only r and the point met cross the hyperplane: the
// counts follow from the scheme alone.
// A twin turns about the ridge of the same defining set and dropped point,
// from the same base: its scan is the original's mirrored when the
// original's was kept (keep receives a scan for the twin).
template <class T>
RidgeTurn RidgeRotation<T>::turnAboutRidge(const FacetT& currfacet, std::size_t droppedEntry, RotationScratch<T>& s,
                                              T* lowerNormal, T* higherNormal, bool timeScan, KeptScan<T>* keep,
                                              const KeptScan<T>* original) const {
    const std::int32_t q = currfacet.droppedIndex;
    const std::int32_t r = currfacet.defset[droppedEntry];
    const std::int32_t a = ridgeBase(currfacet, droppedEntry);
    rotationVector(currfacet, droppedEntry, s);
    const RatioScan<T> scan =
        original && original->kept ? original->mirrored() : scanRatios(currfacet, a, s, timeScan);
    if (keep) *keep = KeptScan<T>::of(scan);

    const T* u = currfacet.normal.coords.data();
    turnNormal(u, s.rotvec.data(), scan.iPos, scan.bestPos, true, s.vecp.data());
    turnNormal(u, s.rotvec.data(), scan.iNeg, scan.bestNeg, false, s.vecn.data());
    const std::int32_t gPos = scan.iPos >= 0 ? scan.iPos : q;
    const std::int32_t gNeg = scan.iNeg >= 0 ? scan.iNeg : q;
    const bool negativeIsLower = negativeSideIsLower(a, r, s.vecn.data());

    RidgeTurn turn;
    turn.turned = true;
    turn.ratioTie = scan.ties > 0;
    turn.gl = negativeIsLower ? gNeg : gPos;
    turn.gh = negativeIsLower ? gPos : gNeg;
    const std::int32_t c = currfacet.belowCount;
    turn.lowerCount = currfacet.scheme.test(std::size_t(turn.gl)) ? c + 1 : c;
    turn.higherCount = currfacet.scheme.test(std::size_t(turn.gh)) ? c : c - 1;
    std::copy_n(negativeIsLower ? s.vecn.begin() : s.vecp.begin(), std::size_t(d), lowerNormal);
    std::copy_n(negativeIsLower ? s.vecp.begin() : s.vecn.begin(), std::size_t(d), higherNormal);
    if (turn.lowerCount - 1 < k)
        turn.lowerBuilt = buildCandidate(currfacet, droppedEntry, turn.gl, turn.lowerCount, false, s, lowerNormal);
    if (turn.higherCount + d > k)
        turn.higherBuilt = buildCandidate(currfacet, droppedEntry, turn.gh, turn.higherCount, true, s, higherNormal);
    return turn;
}

// Most facets a turn reaches were seen from another neighbour before the
// batch, and the set does not change while a batch is turned, so the
// threads can tell them apart and build the others, twin included: g takes
// r's place in the defining set, and r goes above or below. In double
// precision the new facet's normal is solved afresh from its defining set.
template <class T>
std::int32_t RidgeRotation<T>::buildCandidate(const FacetT& currfacet, std::size_t droppedEntry, std::int32_t g,
                                                 std::int32_t count, bool droppedAbove, RotationScratch<T>& s,
                                                 T* normal) const {
    std::copy_n(currfacet.defset.begin(), std::size_t(d), s.defset.begin());
    s.defset[droppedEntry] = g;
    if (seen.containsMembers(s.defset.data(), std::size_t(d))) return -1;
    if constexpr (std::is_same_v<T, double>) refreshNormal(state, s.defset.data(), s, normal);
    const std::int32_t r = currfacet.defset[droppedEntry];
    const auto index = std::int32_t(s.built.size());
    FacetT& f = s.built.add(d);
    f.defset.assign(s.defset.begin(), s.defset.begin() + d);
    std::copy_n(normal, std::size_t(d), f.normal.coords.begin());
    carryBelow(currfacet, r, g, droppedAbove, f);
    f.scheme = currfacet.scheme;
    f.scheme[std::size_t(r)] = droppedAbove;
    f.scheme.reset(std::size_t(g));
    f.belowCount = count;
    f.droppedIndex = r;
    f.addedIndex = g;
    f.mirrored = false;
    if (hasTwin(f, k, n, d)) {
        FacetT& twin = s.built.add(d);
        const FacetT& original = s.built[std::size_t(index)];
        twinInto(original, n, d, twin);
        if (original.below.carried()) twin.below = state.sumOfOthers(original.below, original.defset);
    }
    return index;
}

// The new facet's points below are the turned facet's, with r when r goes
// below and without g when g came from below.
template <class T>
void RidgeRotation<T>::carryBelow(const FacetT& currfacet, std::int32_t r, std::int32_t g, bool droppedAbove,
                                  FacetT& f) const {
    if constexpr (std::is_same_v<T, double>) {
        if (!currfacet.below.carried()) return;
        f.below = currfacet.below;
        if (!droppedAbove) f.below.add(state.coordinatesOf(r), r);
        if (!currfacet.scheme.test(std::size_t(g))) f.below.subtract(state.coordinatesOf(g), g);
    }
}

// The points within the tie tolerance of the facet's hyperplane, the d
// points of its defining set among them, measured by the offsets its ridges
// share.
template <class T>
bool RidgeRotation<T>::holdsExtraPoints(const FacetT& f, RotationScratch<T>& s) const {
    double length = 0;
    for (T c : f.normal.coords) length += double(c) * double(c);
    const double bound = onPlaneTolerance * std::sqrt(length);
    if constexpr (std::is_same_v<T, double>) {
        // The count is taken as the offsets the first ridges need are made;
        // offsets a scan marked are made afresh.
        if (s.offsetBase[0] != f.addedIndex || s.offsetsMarked[0]) {
            const double* xa = state.packed.data() + std::size_t(f.addedIndex) * std::size_t(d);
            const std::int32_t within =
                state.columns.offsetsCountingWithin(xa, f.normal.coords.data(), bound, s.offsets[0].data());
            s.offsetBase[0] = f.addedIndex;
            s.offsetsMarked[0] = false;
            return within > d;
        }
    }
    const T* along = offsetsFrom(f, f.addedIndex, s);
    return countWithin(along, n, bound) > d;
}

template class RidgeRotation<float>;
template class RidgeRotation<double>;

} // namespace zregion
