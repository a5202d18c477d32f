#pragma once

#include "geometry/PointSet.h"
#include "geometry/WorkerPool.h"
#include "region/Facet.h"

#include <cstddef>
#include <list>

namespace zregion {

// A point lies on a facet's hyperplane when it is this close: a fixed share
// of the size of the centred points, far below any genuine gap and above rounding.
template <class T>
double crowdingTolerance(const BasicPointSet<T>& points);

// The facet's hyperplane holds more data points than its d: an exact tie,
// which data in general position do not have.
template <class T>
bool isCrowded(const BasicFacet<T>& facet, const BasicPointSet<T>& points, double tolerance);

// The facets that are crowded. Each facet is tested against every point, so
// the workers share the facets.
template <class T>
std::size_t countCrowdedFacets(const BasicPointSet<T>& points, const std::list<BasicFacet<T>>& facets,
                               WorkerPool& workers);
template <class T>
std::size_t countCrowdedFacets(const BasicPointSet<T>& points, const std::vector<BasicFacet<T>>& facets,
                               WorkerPool& workers);

extern template double crowdingTolerance<float>(const BasicPointSet<float>&);
extern template double crowdingTolerance<double>(const BasicPointSet<double>&);
extern template bool isCrowded<float>(const BasicFacet<float>&, const BasicPointSet<float>&, double);
extern template bool isCrowded<double>(const BasicFacet<double>&, const BasicPointSet<double>&, double);
extern template std::size_t countCrowdedFacets<float>(const BasicPointSet<float>&, const std::list<BasicFacet<float>>&,
                                                      WorkerPool&);
extern template std::size_t countCrowdedFacets<double>(const BasicPointSet<double>&,
                                                       const std::list<BasicFacet<double>>&, WorkerPool&);
extern template std::size_t countCrowdedFacets<float>(const BasicPointSet<float>&,
                                                      const std::vector<BasicFacet<float>>&, WorkerPool&);
extern template std::size_t countCrowdedFacets<double>(const BasicPointSet<double>&,
                                                       const std::vector<BasicFacet<double>>&, WorkerPool&);

} // namespace zregion
