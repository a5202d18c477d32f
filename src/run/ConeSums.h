#pragma once

#include "geometry/Standardisation.h"
#include "region/Facet.h"
#include "region/FacetVertices.h"
#include "region/RegionState.h"
#include "run/PolytopeMeasure.h"

#include <cstdint>
#include <vector>

namespace zregion {

// One facet's share of the region's volume and moment: the cone from the
// calculator's origin (the data's mean, inside every region) over it.
struct FacetCone {
    double volume = 0;
    std::vector<double> moment;  // volume times the cone's centroid
};

// The volume and barycentre of a region summed facet by facet while the
// facets are assembled, so that no facet needs to be kept. A facet whose
// points below take full weight and whose d defining points share the rest
// r of the weight total is the image of {0 <= l <= 1, sum l = r} under
// l -> (below + sum l_i p_i) / w: its area is the simplex of the p_i times
// that slice's share of the unit simplex, and its centroid, by the slice's
// symmetry, the mean of its vertices. The sums are formed in the
// calculator's frame (standardised and centred), where no offset cancels.
template <class T>
class ConeSums {
public:
    // On any thread: the cone over one assembled facet.
    static void coneOf(const RegionState<T>& state, const BasicFacet<T>& facet, const FacetVertices<T>& vertices,
                       FacetCone& out);

    // On one thread, in the walk's order, so the sums are the same for any thread count.
    void add(const FacetCone& cone);
    // In the data's coordinates: x = map.restorePoint(y + centre); unknown
    // when the facets enclose no volume.
    PolytopeMeasure restored(const BasicPoint<T>& centre, const Standardisation& map) const;

private:
    double volume_ = 0;
    std::vector<double> moment_;
};

// The share of the (d - 1)-volume of the unit simplex {l >= 0, sum l = r}
// scaled to r that lies in the unit cube, times r^(d-1): the slice
// {0 <= l <= 1, sum l = r} against the simplex {l >= 0, sum l = 1}.
double hypersimplexShare(std::int32_t d, double r);

extern template class ConeSums<float>;
extern template class ConeSums<double>;

} // namespace zregion
