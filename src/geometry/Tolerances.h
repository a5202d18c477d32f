#pragma once

#include <limits>

namespace zregion {

// Every tolerance of the computation and of its checks, each beside the facts
// it is weighed against; the static_asserts keep the relations between them
// true when one of them changes.

constexpr double floatResolution = std::numeric_limits<float>::epsilon();
constexpr double doubleResolution = std::numeric_limits<double>::epsilon();

// Whether a and b agree to a millionth of the larger: a float constant is no
// exact decimal, so relations through the tie bound hold to this.
constexpr bool nearlyEqual(double a, double b) {
    const double larger = a > b ? a : b;
    return (a > b ? a - b : b - a) <= larger / 1e6;
}

// Two points tie along a normal, and a pivot is too small, below this bound.
// The library's walk compares in float, so the bound is the float nearest
// 0.001, in double precision as well.
constexpr float tieBound = 0.001f;
template <class T>
constexpr T defaultTieBound() {
    return T(tieBound);
}

// The range that the double-precision computations give every coordinate,
// times a factor between 1 and 1.25.
constexpr double standardRange = 1000.0;
// From about this range on, the rounding of a float projection reaches the
// tie bound and ties are lost.
constexpr double floatTieLossRange = 1e5;
// The tie bound as a share of the standard range: far below the gaps between
// projections, which all tie once the range shrinks to the bound itself.
constexpr double relativeTieBound = double(tieBound) / standardRange;
static_assert(nearlyEqual(relativeTieBound, 1e-6));
static_assert(standardRange < floatTieLossRange);

// The joggle's largest move as a fraction of a coordinate's range: far above
// single-precision resolution, ten times the tie bound at the standard range,
// and small beside the coarsest resolution of rounded data.
constexpr double joggleLimit = 1e-5;
static_assert(nearlyEqual(joggleLimit, 10 * relativeTieBound));
static_assert(joggleLimit > 50 * floatResolution);

// Exact ties of standardised data lie within this share of the size of the
// data (measured on rounded tables and rotated grids).
constexpr double exactTieSpread = 1e-16;
// A point lies on a facet's hyperplane, for the tie tests, within this share
// of the largest centred coordinate: in double precision far above the spread
// of exact ties and so far below the joggle that it meets a tie the joggle
// made in about one tied facet of 1e7.
template <class T>
constexpr double relativeCrowdingTolerance() {
    return sizeof(T) == sizeof(float) ? 1e-6 : 1e-12;
}
static_assert(relativeCrowdingTolerance<double>() > 1e3 * exactTieSpread);
static_assert(nearlyEqual(joggleLimit / relativeCrowdingTolerance<double>(), 1e7));
static_assert(relativeCrowdingTolerance<float>() > floatResolution);

// Flat data written with seven digits, or rounded to float, keep a thickness
// near this share of their range.
constexpr double roundedFlatThickness = 1e-7;
// Data thinner than this, in units of each coordinate's range, count as flat
// for a computation in T: below it the search would only chase rounding
// through every d-point combination.
template <class T>
constexpr double flatTolerance() {
    return sizeof(T) == sizeof(float) ? 1e-5 : 1e-6;
}
static_assert(flatTolerance<double>() > roundedFlatThickness);
static_assert(flatTolerance<float>() > flatTolerance<double>() && flatTolerance<float>() > 10 * floatResolution);
// The affine rank's own default: a direction counts when the points extend
// along it by more than this share of their largest extent.
constexpr double rankTolerance = 1e-7;

// A point this close to a hyperplane, relative to the size of the data, lies
// on it for the double-precision audit of the walk's facets: far below any gap
// the walk can resolve in single precision, far above the rounding of the
// double check.
constexpr double auditTolerance = 1e-10;
static_assert(auditTolerance < floatResolution / 100);
static_assert(auditTolerance > 1e4 * doubleResolution);

// The worst deviation of the support function, as a share of the data's
// spread, of right regions (65,000 facets, d = 5) and of a wrong facet.
constexpr double measuredDoubleDeviation = 1e-8;
constexpr double measuredSingleDeviation = 4e-5;
constexpr double wrongFacetDeviation = 1e-3;
// The bounds of the region check between the two.
constexpr double doubleCheckBound = 1e-6;
constexpr double singleCheckBound = 1e-4;
static_assert(measuredDoubleDeviation < doubleCheckBound && doubleCheckBound < wrongFacetDeviation);
static_assert(measuredSingleDeviation < singleCheckBound && singleCheckBound < wrongFacetDeviation);

// Vertices of a result closer than this share of the data's extent in every
// coordinate, plus a few roundings of the coordinates' size, are one vertex.
constexpr double vertexMergeTolerance = 1e-9;
constexpr double vertexMergeRoundings = 8;
// Vertices closer to each other's hull than this share of the widest extent
// add nothing measurable to a volume.
constexpr double measureTolerance = 1e-10;

} // namespace zregion
