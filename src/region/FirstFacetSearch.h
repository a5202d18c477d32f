#pragma once

#include "region/Facet.h"
#include "region/RegionState.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zregion {

// The search for the walk's first facet: a hyperplane through d points
// whose own d points, and no others, tie at position k of the points' order
// along its normal: the first such d-point combination in lexicographic
// order, or, for the search from depth when the combinations take long, the
// one DirectFirstFacet turns onto.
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
        : state(state), onPlaneTolerance(onPlaneTolerance), largestCoordinate(largestCoordinateOf(state)) {}

    Outcome find() const;
    // The first facet along the normal found, once the state's points are in
    // the order found.
    FacetT firstFacet(const BasicDirection<T>& normal) const;

private:
    // Undecided: the run of ties reached beyond the positions of the order known.
    enum class Verdict { Rejected, Accepted, Crowded, Undecided };

    const RegionState<T>& state;
    double onPlaneTolerance;
    // The largest size of a coordinate of the points, for tieReach.
    double largestCoordinate;

    // Where the combinations stand: the next to try, the first one tried,
    // whether the sequence has been restarted from its beginning, and whether
    // every combination has been tried.
    struct CombinationCursor {
        IndexList combination;
        IndexList start;
        bool wrapped = false;
        bool done = false;
    };
    // The combinations may look at this many times n points before the
    // direct search is tried: a few dozen of its turns.
    static constexpr std::int32_t directBudgetTurns = 64;

    Outcome findDirect() const;
    Outcome findCombination(CombinationCursor& cursor, std::size_t budget) const;
    static double largestCoordinateOf(const RegionState<T>& state);
    T tieReach(const BasicDirection<T>& normal) const;
    bool mayAccept(const IndexList& combination, const BasicDirection<T>& normal, std::size_t& scanned) const;
    CombinationCursor firstCombination() const;
    bool ties(const PointT& p, const PointT& q, const BasicDirection<T>& normal) const;
    bool holdsExtraPoints(const IndexList& combination, const BasicDirection<T>& normal) const;
    Verdict judgeCombination(const IndexList& order, const IndexList& combination, const BasicDirection<T>& normal,
                             std::int32_t known0, std::int32_t known1) const;
    Verdict judgeAlong(const IndexList& combination, const BasicDirection<T>& normal, IndexList& order) const;
};

extern template class FirstFacetSearch<float>;
extern template class FirstFacetSearch<double>;

} // namespace zregion
