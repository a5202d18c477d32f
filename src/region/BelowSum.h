#pragma once

#include "geometry/VertexId.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// The points below a facet's hyperplane as the sum of their coordinates and
// of their id tags, carried from a facet to the neighbours turned from it,
// which differ from it by a point or two: a vertex then costs d additions
// instead of a pass over the points below. The coordinates are summed with
// their rounding errors kept beside them, so that a sum carried along a long
// walk stays as exact as one formed afresh. Empty when not carried.
struct BelowSum {
    // d sums, then the d rounding errors that they leave out.
    std::vector<double> parts;
    std::uint64_t tag = 0;

    bool carried() const { return !parts.empty(); }
    std::size_t dimension() const { return parts.size() / 2; }
    // No points, in d dimensions.
    void startEmpty(std::size_t d) {
        parts.assign(2 * d, 0.0);
        tag = 0;
    }
    void add(const double* x, std::int32_t point) { combine(x, 1.0, pointTag(point)); }
    void subtract(const double* x, std::int32_t point) { combine(x, -1.0, 0 - pointTag(point)); }
    // All points less those of other (a sum of some of them).
    void subtractSum(const BelowSum& other) {
        const std::size_t d = dimension();
        combine(other.parts.data(), -1.0, 0 - other.tag);
        combine(other.parts.data() + d, -1.0, 0);
    }
    // The sum's coordinate j rounded once.
    double coordinate(std::size_t j) const { return parts[j] + parts[dimension() + j]; }

    // The tag of a point of full weight, as the vertex ids sum them.
    static std::uint64_t pointTag(std::int32_t point) { return fullWeightTag(point); }

private:
    void combine(const double* x, double sign, std::uint64_t tagChange) {
        const std::size_t d = dimension();
        for (std::size_t j = 0; j < d; ++j) {
            const double a = parts[j], b = sign * x[j];
            const double s = a + b;
            const double bb = s - a;
            parts[d + j] += (a - (s - bb)) + (b - bb);
            parts[j] = s;
        }
        tag += tagChange;
    }
};

} // namespace zregion
