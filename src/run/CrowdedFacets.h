#pragma once

#include "geometry/PointSet.h"
#include "region/Facet.h"

#include <cstddef>
#include <list>

namespace zregion {

// The facets whose hyperplane holds more data points than their d: exact
// ties, which data in general position do not have. Each facet is tested
// against every point, so the threads (0: every core) share the facets.
template <class T>
std::size_t countCrowdedFacets(const BasicPointSet<T>& points, const std::list<BasicFacet<T>>& facets,
                               unsigned threads = 1);

extern template std::size_t countCrowdedFacets<float>(const BasicPointSet<float>&, const std::list<BasicFacet<float>>&,
                                                      unsigned);
extern template std::size_t countCrowdedFacets<double>(const BasicPointSet<double>&,
                                                       const std::list<BasicFacet<double>>&, unsigned);

} // namespace zregion
