#pragma once

#include "geometry/PointSet.h"
#include "region/BelowSum.h"
#include "region/Facet.h"
#include "region/FacetStore.h"
#include "region/PointColumns.h"
#include "region/RegionSettings.h"
#include "region/RegionStatus.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// What one computation of a trimmed region knows: the prepared points, the
// settings, and what the walk found. The phases read it and the walk fills
// it; generic over the number type: float follows the library's rounding
// rules exactly, double serves the precise computations of the tool.
template <class T>
struct RegionState {
    using PointT = BasicPoint<T>;

    // Centres the points on their mean, orders them by the all-ones direction
    // and computes k = trunc(n * alpha). Checks nothing: the walk does.
    RegionState(T alpha, std::int32_t d, std::int32_t n, std::vector<PointT> points, RegionSettings<T> settings);

    BasicPointSet<T> points;
    PointT centre;
    T alpha;
    std::int32_t d;
    std::int32_t n;
    std::int32_t k = 0;
    RegionSettings<T> settings;

    // The finished facets, in the order of the walk.
    FacetStore<T> facets;
    RegionStatus status = RegionStatus::Ok;
    // Rotations in which two candidates met the turning hyperplane at exactly
    // the same ratio: several points on one facet, which the data should not have.
    std::size_t ratioTies = 0;
    // The dimension the points span, set by the walk once the shape of the
    // data passed; 0 before.
    std::int32_t spannedDimension = 0;
    // With status TiesMet: the facets found before the tied one, twins not counted.
    std::size_t facetsBeforeTie = 0;
    // With status TiesMet: the first-facet search met the tie, before the walk began.
    bool tieBeforeFirstFacet = false;

    // The place in the input of each point, in the order of points.
    std::vector<std::int32_t> inputPlaces;
    // The place in the input of the point at position i; -1 when i names none.
    std::int32_t inputPlaceOf(std::int32_t i) const {
        return i >= 0 && std::size_t(i) < inputPlaces.size() ? inputPlaces[std::size_t(i)] : -1;
    }

    // The points' coordinates one point after another, in the order of points.
    std::vector<T> packed;
    // The same in columns, for the double-precision scans; empty for float.
    PointColumns columns;

    // The sum of all points, when the facets carry their sums below.
    BelowSum allPoints;
    // Whether the facets carry the sums of their points below.
    bool carriesBelowSums() const;
    // The sum of the points at positions 0 to count - 1.
    BelowSum sumOfFirst(std::int32_t count) const;
    // The sum of the points neither in below nor among the members: those
    // above a facet, which are below its twin.
    BelowSum sumOfOthers(const BelowSum& below, const IndexList& members) const;

    // The coordinates of point i in packed.
    const T* coordinatesOf(std::int32_t i) const { return packed.data() + std::size_t(i) * std::size_t(d); }
    void packPoints();
    // Puts the point at position order[i] at position i and packs the points anew.
    void reorder(const IndexList& order);

    // The weight total of a vertex: n * alpha (weightTotalOf) rounded to the number type.
    T weightTotal() const;
    // The number of leading positions of a vertex's ordering that take full weight.
    std::size_t fullWeightCount() const;
    // Rows of differences to the first listed point; the last row stays empty
    // for the normal computation to fill.
    Rows<T> differenceBundle(const IndexList& indexList) const;
};

extern template struct RegionState<float>;
extern template struct RegionState<double>;

} // namespace zregion
