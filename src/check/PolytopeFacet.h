#pragma once

#include "check/VertexRows.h"
#include "geometry/VertexId.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace zregion {

// One facet of the polytope in absolute coordinates. The normal is the head
// of the vertices' array, so that a facet's numbers take one allocation;
// rows assigned to the vertices whole bring their own head, so the normal is
// set after them.
struct PolytopeFacet {
    PolytopeFacet() = default;
    PolytopeFacet(std::span<const double> normal, double offset, VertexRows rows, bool onePoint = false,
                  std::vector<VertexId> ids = {})
        : vertices(std::move(rows)), offset(offset), onePoint(onePoint), vertexIds(std::move(ids)) {
        setNormal(normal);
    }
    PolytopeFacet(std::initializer_list<double> normal, double offset, VertexRows rows, bool onePoint = false,
                  std::vector<VertexId> ids = {})
        : PolytopeFacet(std::span<const double>(normal.begin(), normal.size()), offset, std::move(rows), onePoint,
                        std::move(ids)) {}

    VertexRows vertices;     // in the computation's order, repeats included
    double offset = 0;       // normal . x = offset on the facet
    bool onePoint = false;   // all vertices coincide: no facet of the polytope
    // The place in the computation's data of one of the facet's defining
    // points, whose projection on the normal is the level where the weights
    // of its vertices split; -1 when not known. The checks start their
    // selection there, which makes them faster and changes no result.
    std::int32_t levelPoint = -1;
    // Which data points each vertex averages, one per vertex; empty when not known.
    std::vector<VertexId> vertexIds;

    // Outward, unit length.
    std::span<const double> normal() const { return vertices.head(); }
    std::span<double> normal() { return vertices.head(); }
    void setNormal(std::span<const double> u) { vertices.setHead(u); }
    void setNormal(std::initializer_list<double> u) { vertices.setHead(u); }
};

} // namespace zregion
