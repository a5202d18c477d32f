#include "region/RegionCalculator.h"


#include <cmath>
#include <limits>
#include <type_traits>

namespace zregion {

namespace {

// The first point met when the hyperplane turns about the ridge, on each side.
template <class T>
struct RatioScan {
    T bestPos = std::numeric_limits<T>::infinity();
    std::int32_t iPos = -1;
    T bestNeg = -std::numeric_limits<T>::infinity();
    std::int32_t iNeg = -1;
    std::size_t ties = 0;
};

// The side's normal and the point it meets; a side on which no point was met
// turns all the way to the hyperplane through the ridge and q.
template <class T>
BasicDirection<T> turnNormal(const BasicDirection<T>& u, const BasicDirection<T>& rotvec, std::int32_t taken, T ratio,
                             bool positive) {
    if (taken < 0) {
        BasicDirection<T> fallback = rotvec;
        if (!positive) fallback.negate();
        return fallback;
    }
    BasicDirection<T> delta = rotvec;
    delta.scale(ratio);
    BasicDirection<T> turned = u;
    turned.add(delta);
    return turned;
}

} // namespace

// Turns currfacet's hyperplane about the ridge "defset without the entry at
// droppedEntry" in both senses and admits the two facets reached, when they
// keep position k in their defining block and are new.
template <class T>
void RegionCalculator<T>::rotateAboutRidge(FacetT& currfacet, std::size_t droppedEntry) {
    const BasicDirection<T>& u = currfacet.normal;
    const Bits& S = currfacet.scheme;
    const std::int32_t c = currfacet.belowCount;
    const std::int32_t q = currfacet.droppedIndex;
    const std::int32_t r = currfacet.defset[droppedEntry];
    // The base point must lie on the ridge; when the dropped point is the one
    // the facet gained, another ridge member serves.
    std::int32_t a = currfacet.addedIndex;
    if (a == r) a = currfacet.defset[droppedEntry == 0 ? 1 : 0];

    currfacet.defset[droppedEntry] = q;
    BasicDirection<T> rotvec(d);
    rotvec.coords = normalThrough(currfacet.defset);
    currfacet.defset[droppedEntry] = r;

    Bits toanalyse(static_cast<std::size_t>(n));
    toanalyse.set();
    for (std::int32_t e : currfacet.defset) toanalyse.reset(e);

    // Only finite ratios are taken: turned normals are never normalised, so a
    // true neighbour's ratio may be of any size.
    RatioScan<T> scan;
    BasicDirection<T> deltavec(d);
    settings.phases.startScan();
    for (std::int32_t j = 0; j < n; ++j) {
        if (!toanalyse.test(j) || j == q) continue;
        deltavec.setDifference(points[a], points[j]);
        const T num = -dot(u, deltavec);
        const T den = dot(rotvec, deltavec);
        const T t = stored<T>(double(num) / double(den));
        if (t > T(0)) {
            if (t < scan.bestPos) {
                scan.bestPos = t;
                scan.iPos = j;
            } else if (t == scan.bestPos && scan.iPos >= 0) {
                ++scan.ties;
            }
        } else if (t > scan.bestNeg) {
            scan.bestNeg = t;
            scan.iNeg = j;
        } else if (t == scan.bestNeg && scan.iNeg >= 0) {
            ++scan.ties;
        }
    }
    settings.phases.endScan();
    if (scan.ties) ++ratioTies;

    const BasicDirection<T> vecp = turnNormal(u, rotvec, scan.iPos, scan.bestPos, true);
    const BasicDirection<T> vecn = turnNormal(u, rotvec, scan.iNeg, scan.bestNeg, false);
    const std::int32_t gPos = scan.iPos >= 0 ? scan.iPos : q;
    const std::int32_t gNeg = scan.iNeg >= 0 ? scan.iNeg : q;

    // r falls below the hyperplane of the lower facet.
    deltavec.setDifference(points[a], points[r]);
    const bool negativeIsLower = dot(deltavec, vecn) < T(0);
    const std::int32_t gl = negativeIsLower ? gNeg : gPos;
    const std::int32_t gh = negativeIsLower ? gPos : gNeg;

    // No candidate's ratio lies strictly between 0 and the one taken, so only
    // r and the point met cross the hyperplane. Candidates are built in full
    // only once they pass, since most defining sets have been seen before.
    const std::int32_t lowerCount = S.test(gl) ? c + 1 : c;
    const std::int32_t higherCount = S.test(gh) ? c : c - 1;
    if (lowerCount - 1 < k) admitTurned(currfacet, droppedEntry, gl, negativeIsLower ? vecn : vecp, lowerCount, false);
    if (higherCount + d > k) admitTurned(currfacet, droppedEntry, gh, negativeIsLower ? vecp : vecn, higherCount, true);
}

// The facet reached by turning: g takes r's place in the defining set, and r
// goes above or below. It is built in full only when its defining set is
// new, since most have been seen from another neighbour before.
template <class T>
void RegionCalculator<T>::admitTurned(const FacetT& currfacet, std::size_t droppedEntry, std::int32_t g,
                                      const BasicDirection<T>& normal, std::int32_t count, bool droppedAbove) {
    FacetT newfacet(d);
    newfacet.defset = currfacet.defset;
    newfacet.defset[droppedEntry] = g;
    if (seenFacets.contains(newfacet)) return;
    const std::int32_t r = currfacet.defset[droppedEntry];
    newfacet.normal = normal;
    if constexpr (std::is_same_v<T, double>) refreshNormal(newfacet);
    newfacet.scheme = currfacet.scheme;
    newfacet.scheme[r] = droppedAbove;
    newfacet.scheme.reset(g);
    newfacet.belowCount = count;
    newfacet.droppedIndex = r;
    newfacet.addedIndex = g;
    newfacet.mirrored = false;
    admit(newfacet);
}

#define ZREGION_ROTATION_INSTANCES(T)                                                                  \
    template void RegionCalculator<T>::rotateAboutRidge(FacetT&, std::size_t);                         \
    template void RegionCalculator<T>::admitTurned(const FacetT&, std::size_t, std::int32_t,           \
                                                   const BasicDirection<T>&, std::int32_t, bool);
ZREGION_ROTATION_INSTANCES(float)
ZREGION_ROTATION_INSTANCES(double)

} // namespace zregion
