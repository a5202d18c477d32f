#pragma once

#include "geometry/VertexId.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// The points below a facet's hyperplane as the sum of their coordinates and
// of their id tags, carried from a facet to the neighbours turned from it,
// which differ from it by a point or two: a vertex then costs d additions
// instead of a pass over the points below. A sum carried over m turns holds
// about m roundings, as one formed afresh from m points does, and the walk
// reaches a facet in far fewer turns than it has points below. Empty when
// not carried.
struct BelowSum {
    std::vector<double> parts;
    std::uint64_t tag = 0;

    bool carried() const { return !parts.empty(); }
    std::size_t dimension() const { return parts.size(); }
    // No points, in d dimensions.
    void startEmpty(std::size_t d) {
        parts.assign(d, 0.0);
        tag = 0;
    }
    void add(const double* x, std::int32_t point) {
        for (std::size_t j = 0; j < parts.size(); ++j) parts[j] += x[j];
        tag += pointTag(point);
    }
    void subtract(const double* x, std::int32_t point) {
        for (std::size_t j = 0; j < parts.size(); ++j) parts[j] -= x[j];
        tag -= pointTag(point);
    }
    // All points less those of other (a sum of some of them).
    void subtractSum(const BelowSum& other) {
        for (std::size_t j = 0; j < parts.size(); ++j) parts[j] -= other.parts[j];
        tag -= other.tag;
    }
    double coordinate(std::size_t j) const { return parts[j]; }

    // The tag of a point of full weight, as the vertex ids sum them.
    static std::uint64_t pointTag(std::int32_t point) { return fullWeightTag(point); }
};

} // namespace zregion
