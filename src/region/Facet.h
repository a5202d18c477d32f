#pragma once

#include "geometry/Direction.h"
#include "geometry/Tolerances.h"
#include "region/ExtremePoint.h"

#include <boost/dynamic_bitset.hpp>

#include <cstdint>
#include <list>
#include <vector>

namespace zregion {

using Bits = boost::dynamic_bitset<std::uint32_t>;
using IndexList = std::vector<std::int32_t>;
template <class T>
using Rows = std::vector<std::vector<T>>;

// A facet in combinatorial form: the points below its hyperplane (counted),
// the d points on it (defset, in a significant order) and those above (scheme).
template <class T>
class BasicFacet : public Dimensioned {
public:
    std::list<BasicExtremePoint<T>> vertices;
    BasicDirection<T> normal;
    Bits scheme;
    IndexList defset;
    std::int32_t droppedIndex = -1;
    std::int32_t addedIndex = -1;
    std::int32_t belowCount = 0;
    bool mirrored = false;
    // A facet with a twin and its twin share this place in the walk's record
    // of the original's scans; -1 without a twin.
    std::int32_t twinSlot = -1;
    // Set by the assembly when all vertices coincide: no facet of the polytope,
    // though the enumeration needs it as a stepping stone.
    bool onePoint = false;

    explicit BasicFacet(std::int32_t d) : Dimensioned(d), normal(d) {}

    // Points below in index order, then the defset members in index order, then the points above.
    IndexList ordering(std::int32_t n) const;
    // The same into a reused array.
    void orderingInto(std::int32_t n, IndexList& order) const;
    // Only the points below and the members, at the front of an array of n,
    // which is all the vertices are made of; the points above are not looked for.
    void belowAndMembersInto(std::int32_t n, IndexList& order) const;

    void setNormal(Rows<T> rows, std::vector<T> rhs, T pivotBound = defaultTieBound<T>());
    std::vector<T> solveNormal(Rows<T> rows, std::vector<T> rhs, T pivotBound = defaultTieBound<T>()) const;
    std::vector<T> solveLinear(Rows<T> rows, std::vector<T> rhs, T pivotBound = defaultTieBound<T>()) const;

private:
    std::int32_t placeMembers(std::int32_t n, IndexList& order) const;
};

using Facet = BasicFacet<float>;

extern template class BasicFacet<float>;
extern template class BasicFacet<double>;

} // namespace zregion
