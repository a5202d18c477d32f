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

    explicit FirstFacetSearch(const RegionState<T>& state) : state(state) {}

    // Nothing when every combination has been tried.
    std::optional<Found> find() const;
    // The first facet along the normal found, once the state's points are in
    // the order found.
    FacetT firstFacet(const BasicDirection<T>& normal) const;

private:
    const RegionState<T>& state;

    IndexList firstCombination() const;
    bool ties(const PointT& p, const PointT& q, const BasicDirection<T>& normal) const;
    bool acceptsCombination(const IndexList& order, const IndexList& combination,
                            const BasicDirection<T>& normal) const;
};

extern template class FirstFacetSearch<float>;
extern template class FirstFacetSearch<double>;

} // namespace zregion
