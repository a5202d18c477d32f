#pragma once

#include "check/PolytopeFacet.h"
#include "data/TrimmedRegion.h"
#include "geometry/Standardisation.h"
#include "region/Facet.h"
#include "region/FacetVertices.h"

#include <cstdint>
#include <list>
#include <vector>

namespace zregion {

// The calculator's facets in the data's own coordinates: vertices moved back
// by the centre and mapped back through the standardisation, unit outward
// normals, offsets in double precision.
template <class T>
std::vector<PolytopeFacet> absoluteFacets(const std::list<BasicFacet<T>>& facets, const BasicPoint<T>& centre,
                                          const Standardisation& map);

// One facet from the vertices the assembly gave it, with their ids when
// there is one per vertex.
template <class T>
PolytopeFacet absoluteFacet(const BasicFacet<T>& facet, const FacetVertices<T>& vertices, const BasicPoint<T>& centre,
                            const Standardisation& map);

// Gives a facet the arrays for d coordinates, vertexCount vertices and, with
// ids, their ids; a thread that fills it then allocates nothing.
void shapeAbsoluteFacet(PolytopeFacet& out, std::int32_t d, std::size_t vertexCount, bool withIds);
// absoluteFacet into out, in the arrays it has when they fit; the ids only
// when out has room for them.
template <class T>
void fillAbsoluteFacet(PolytopeFacet& out, const BasicFacet<T>& facet, const FacetVertices<T>& vertices,
                       const BasicPoint<T>& centre, const Standardisation& map);

// Absolute coordinates rounded to float, and a centre of -0.0, whose
// addition changes no value: the writers then print the absolute values.
TrimmedRegion regionOfAbsoluteFacets(const std::vector<PolytopeFacet>& facets, std::int32_t d);

extern template PolytopeFacet absoluteFacet<float>(const BasicFacet<float>&, const FacetVertices<float>&,
                                                  const BasicPoint<float>&, const Standardisation&);
extern template PolytopeFacet absoluteFacet<double>(const BasicFacet<double>&, const FacetVertices<double>&,
                                                   const BasicPoint<double>&, const Standardisation&);
extern template void fillAbsoluteFacet<float>(PolytopeFacet&, const BasicFacet<float>&, const FacetVertices<float>&,
                                              const BasicPoint<float>&, const Standardisation&);
extern template void fillAbsoluteFacet<double>(PolytopeFacet&, const BasicFacet<double>&, const FacetVertices<double>&,
                                               const BasicPoint<double>&, const Standardisation&);
extern template std::vector<PolytopeFacet> absoluteFacets<float>(const std::list<BasicFacet<float>>&,
                                                                 const BasicPoint<float>&, const Standardisation&);
extern template std::vector<PolytopeFacet> absoluteFacets<double>(const std::list<BasicFacet<double>>&,
                                                                  const BasicPoint<double>&, const Standardisation&);

} // namespace zregion
