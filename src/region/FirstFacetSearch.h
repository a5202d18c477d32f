#pragma once

#include "region/Facet.h"
#include "region/RegionState.h"

#include <cstdint>
#include <optional>

namespace zregion {

// The search for the walk's first facet: the first d-point combination, in
// lexicographic order, whose hyperplane splits the points with its own d
// points tied at position k of their order along its normal.
template <class T>
class FirstFacetSearch {
public:
    using PointT = BasicPoint<T>;
    using FacetT = BasicFacet<T>;

    // The combination found: its normal, and the order of the points along it
    // (entry i is the position of the point that goes to position i).
    struct Found {
        BasicDirection<T> normal;
        IndexList order;
    };

    // What the search ends with: a first facet, or none, after every
    // combination or at the first hyperplane that holds more than d points.
    struct Outcome {
        std::optional<Found> found;
        bool tieMet = false;
    };

    // With onPlaneTolerance >= 0 (the walk's distance of a point on a
    // hyperplane, times the length of its normal), a combination whose
    // hyperplane lies at the region's depth and holds more than its d points
    // ends the search with a tie: that hyperplane is a crowded facet of the
    // region, which a walk that stops at ties would meet anyway.
    explicit FirstFacetSearch(const RegionState<T>& state, double onPlaneTolerance = -1)
        : state(state), onPlaneTolerance(onPlaneTolerance) {}

    Outcome find() const;
    // The first facet along the normal found, once the state's points are in
    // the order found.
    FacetT firstFacet(const BasicDirection<T>& normal) const;

private:
    enum class Verdict { Rejected, Accepted, Crowded };

    const RegionState<T>& state;
    double onPlaneTolerance;

    IndexList firstCombination() const;
    bool ties(const PointT& p, const PointT& q, const BasicDirection<T>& normal) const;
    bool holdsExtraPoints(const IndexList& combination, const BasicDirection<T>& normal) const;
    Verdict judgeCombination(const IndexList& order, const IndexList& combination,
                             const BasicDirection<T>& normal) const;
};

extern template class FirstFacetSearch<float>;
extern template class FirstFacetSearch<double>;

} // namespace zregion
