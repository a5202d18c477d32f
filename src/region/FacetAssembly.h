#pragma once

#include "region/Facet.h"
#include "region/FacetVertices.h"
#include "region/RegionState.h"

#include <cstddef>
#include <vector>

namespace zregion {

// The vertices of a facet: every way its defining set can share the weight
// left to the points on its hyperplane gives a weighted mean of the state's
// points. Reads the state alone, so facets are assembled on any thread.
template <class T>
class FacetAssembly {
public:
    using PointT = BasicPoint<T>;
    using FacetT = BasicFacet<T>;

    explicit FacetAssembly(const RegionState<T>& state) : state(state) {}

    // The facet's vertices into out, and whether they are one point into the facet.
    void assembleInto(FacetT& F, FacetVertices<T>& out) const;
    // The same into the facet's own vertex list, with out as working arrays.
    void assembleFacet(FacetT& F, FacetVertices<T>& out) const;
    // How many vertices assembleInto gives the facet.
    std::size_t vertexCount(const FacetT& F) const;
    // Whether all the facet's vertices average the same points, as the assembly will find.
    bool isOnePoint(const FacetT& F) const;
    // The vertex of weight 1 on the first points of the ordering and the rest
    // of the weight total on one more, divided by the weight total.
    std::vector<T> computeExtreme(const IndexList& order) const;

private:
    const RegionState<T>& state;

    void placeDefiningSet(IndexList& bp, const FacetT& facet, const IndexList& ds) const;
    std::vector<T> sumOfPositions(const IndexList& order, std::size_t count) const;
    void extremeInto(const IndexList& order, const T* sum, std::size_t from, std::size_t t, T* out) const;
};

extern template class FacetAssembly<float>;
extern template class FacetAssembly<double>;

} // namespace zregion
