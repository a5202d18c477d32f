#pragma once

#include "geometry/PointSet.h"
#include "region/Facet.h"

#include <cstdint>
#include <vector>

namespace zregion {

// Checks in double precision that a facet the walk admits is one: the
// hyperplane through its d defining points has exactly the points of its
// scheme strictly above and belowCount points strictly below, none of them
// close to it, and position k lies inside its defining block. The walk
// carries normals from facet to facet, so in single precision they can drift
// far enough to split the data wrongly; the audit sees that at the first
// facet it happens to. Closeness is measured by auditTolerance.
template <class T>
class FacetAudit {
public:
    // The points in the order the walk names them (after the first facet).
    FacetAudit(const BasicPointSet<T>& points, std::int32_t k);

    bool accepts(const BasicFacet<T>& facet) const;

private:
    std::int32_t d;
    std::int32_t n;
    std::int32_t k;
    // Row-major n x d copy of the points.
    std::vector<double> coords;
    // The largest absolute coordinate: the scale of the tolerance.
    double size = 0;

    // Working storage of one check, kept so that a check allocates nothing.
    mutable std::vector<double> rows;
    mutable std::vector<double> normal;
    mutable std::vector<std::size_t> pivotColumn;
    mutable std::vector<char> used;
    mutable IndexList members;

    const double* point(std::int32_t i) const { return coords.data() + std::size_t(i) * std::size_t(d); }
    bool isProperDefiningSet(const BasicFacet<T>& facet) const;
    bool solveNormal(const IndexList& defset) const;
    bool splitsAsCarried(const BasicFacet<T>& facet) const;
};

extern template class FacetAudit<float>;
extern template class FacetAudit<double>;

} // namespace zregion
