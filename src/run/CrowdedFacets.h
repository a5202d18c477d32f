#pragma once

#include "geometry/PointSet.h"
#include "region/Facet.h"

#include <cstddef>
#include <list>

namespace zregion {

// The facets whose hyperplane holds more data points than their d: exact
// ties, which data in general position do not have.
template <class T>
std::size_t countCrowdedFacets(const BasicPointSet<T>& points, const std::list<BasicFacet<T>>& facets);

extern template std::size_t countCrowdedFacets<float>(const BasicPointSet<float>&, const std::list<BasicFacet<float>>&);
extern template std::size_t countCrowdedFacets<double>(const BasicPointSet<double>&,
                                                       const std::list<BasicFacet<double>>&);

} // namespace zregion
