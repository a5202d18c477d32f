#pragma once

#include "depth/BasisInverse.h"
#include "depth/DataColumns.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace zregion {

// The linear program behind the depth of one point z: the largest weight
// total w = sum mu_j over weights 0 <= mu_j <= 1 with sum mu_j (x_j - z) = 0.
// Dividing by w gives weights l_j = mu_j / w that sum to 1, are at most 1/w
// and average the data to z, so the depth of z is w / n; w is 0 exactly when
// z lies outside the convex hull of the data.
//
// Solved by the dual simplex method with d basic weights: every basis is dual
// feasible once each other weight sits at the bound its reduced cost points
// to, so no first phase is needed, and a long step passes over the reduced
// costs that change sign on the way, flipping their weights between 0 and 1.
// One object serves many points in turn; it holds only scratch space.
class DepthProgram {
public:
    explicit DepthProgram(const DataColumns& data);

    // The optimal w for z (d coordinates), or nothing when the iteration
    // limit was reached or no basis could be formed, which well-spread data
    // never cause.
    std::optional<double> weightTotal(std::span<const double> z);

    // Pivots of the latest weightTotal, every attempt counted, for the benchmarks.
    std::size_t iterations() const { return pivots; }

    // A reduced cost's zero on the dual step: the step length, the part of
    // the infeasibility its flip removes, and its point.
    struct Breakpoint {
        double ratio;
        double slope;
        std::uint32_t point;
    };

private:
    std::optional<double> weightTotalWithin(std::span<const double> z, double radius);
    void markPointsAt(std::span<const double> z, double radius);
    bool chooseStartBasis(std::span<const double> z);
    bool refresh(std::span<const double> z, bool first);
    void sumUpperPoints();
    void basicWeights(std::span<const double> z);
    std::optional<std::size_t> leavingRow() const;
    void priceRow(std::span<const double> z, std::size_t row);
    bool gatherBreakpoints(bool toLower);
    std::pair<std::size_t, double> partitionAt(std::size_t lo, std::size_t hi, const Breakpoint& pivot);
    Breakpoint firstPivot(double infeasibility) const;
    std::optional<std::size_t> longStep(double infeasibility);
    std::optional<std::size_t> smallestIndexStep() const;
    void flipWeight(std::uint32_t j);
    void pivot(std::span<const double> z, std::size_t row, std::uint32_t entering, bool toLower);
    double optimalTotal() const;

    const DataColumns& data;
    std::size_t d;
    std::size_t n;
    BasisInverse inverse;
    std::vector<std::uint32_t> basis;
    // For each point: its basis row, or -1 when its weight sits at a bound.
    std::vector<std::int32_t> row;
    std::vector<unsigned char> upper;
    // The sum of the points whose weight is 1, and their number.
    std::vector<double> upperSum;
    std::size_t upperCount = 0;
    std::vector<double> mu;
    std::vector<double> dual;
    std::vector<double> alpha;
    std::vector<double> reduced;
    // The sum of the magnitudes of each reduced cost's terms, the scale of its rounding.
    std::vector<double> reducedSize;
    // The points that coincide with z: held at weight 1, never in a basis.
    std::vector<unsigned char> atZ;
    std::vector<double> zAt;
    std::vector<Breakpoint> breakpoints;
    std::vector<Breakpoint> spare;
    double totalSlope = 0;
    std::vector<double> scratch;
    std::vector<double> columns;
    bool smallestIndex = false;
    std::size_t pivots = 0;
};

} // namespace zregion
