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

    explicit FirstFacetSearch(const RegionState<T>& state) : state(state) {}

    // Nothing when every combination has been tried.
    std::optional<Found> find() const;
    // The first facet along the normal found, once the state's points are in
    // the order found.
    FacetT firstFacet(const BasicDirection<T>& normal) const;

private:
    const RegionState<T>& state;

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

    std::optional<Found> findDirect() const;
    std::optional<Found> findCombination(CombinationCursor& cursor, std::size_t budget) const;
    bool mayAccept(const IndexList& combination, const BasicDirection<T>& normal, std::size_t& scanned) const;
    CombinationCursor firstCombination() const;
    bool ties(const PointT& p, const PointT& q, const BasicDirection<T>& normal) const;
    bool acceptsCombination(const IndexList& order, const IndexList& combination,
                            const BasicDirection<T>& normal) const;
};

extern template class FirstFacetSearch<float>;
extern template class FirstFacetSearch<double>;

} // namespace zregion
