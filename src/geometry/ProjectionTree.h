#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace zregion {

// The largest projection u . x over a fixed point set, for many directions u:
// a tree of bounding boxes lets a query skip every box that cannot beat the
// best value found so far, so a query costs about a logarithm of the set.
class ProjectionTree {
public:
    explicit ProjectionTree(const std::vector<std::vector<double>>& points);

    // max over the points of u . x when that exceeds floor; otherwise some
    // value no greater than floor. Not a number when u is not finite.
    double largestProjection(const std::vector<double>& u,
                             double floor = -std::numeric_limits<double>::infinity()) const;

    std::size_t size() const { return count; }

private:
    struct Node {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::int32_t left = -1;
        std::int32_t right = -1;
    };

    std::int32_t build(std::vector<std::size_t>& order, std::size_t begin, std::size_t end,
                       const std::vector<std::vector<double>>& points);
    void setBox(std::int32_t node, const std::vector<std::size_t>& order, std::size_t begin, std::size_t end,
                const std::vector<std::vector<double>>& points);
    double boxBound(std::int32_t node, const std::vector<double>& u) const;
    double leafLargest(const Node& node, const std::vector<double>& u, double best) const;

    std::size_t d = 0;
    std::size_t count = 0;
    std::vector<double> coords;  // the points in tree order, d values each
    std::vector<Node> nodes;
    std::vector<double> boxes;   // per node: d lower bounds, then d upper bounds
};

} // namespace zregion
