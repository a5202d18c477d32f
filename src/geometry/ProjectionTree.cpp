/*
 * Splits a point set into a binary tree of axis-aligned boxes by recursive halving of an index
 * array, then copies the coordinates out in the final index order, so each node covers one
 * contiguous run of them. A query walks the tree with an explicit stack and reads coordinates only
 * in leaves whose box bound beats the best value so far. Nodes and boxes are parallel arrays
 * indexed by node number, with the root at 0; queries only read them.
 */
#include "geometry/ProjectionTree.h"

#include <algorithm>
#include <cmath>

namespace zregion {

namespace {

// A node of 17 points is split into 8 and 9, so the leaves of a split tree hold 8 to 16 points.
constexpr std::size_t leafSize = 16;

} // namespace

ProjectionTree::ProjectionTree(const std::vector<std::vector<double>>& points)
    : d(points.empty() ? 0 : points.front().size()), count(points.size()) {
    if (count == 0) return;
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = i;
    // Only a hint: 34 points reserve 6 nodes but make 7, so the array may still move while it
    // grows.
    nodes.reserve(2 * count / leafSize + 2);
    build(order, 0, count, points);
    coords.reserve(count * d);
    // Must follow build, which permutes order; every point needs at least d coordinates.
    for (std::size_t i : order) coords.insert(coords.end(), points[i].begin(), points[i].begin() + d);
}

void ProjectionTree::setBox(std::int32_t node, const std::vector<std::size_t>& order, std::size_t begin,
                            std::size_t end, const std::vector<std::vector<double>>& points) {
    double* lo = &boxes[2 * d * std::size_t(node)];
    double* hi = lo + d;
    for (std::size_t j = 0; j < d; ++j) {
        // The inverted infinities let the first point set both bounds.
        lo[j] = std::numeric_limits<double>::infinity();
        hi[j] = -std::numeric_limits<double>::infinity();
    }
    for (std::size_t i = begin; i < end; ++i)
        for (std::size_t j = 0; j < d; ++j) {
            lo[j] = std::min(lo[j], points[order[i]][j]);
            hi[j] = std::max(hi[j], points[order[i]][j]);
        }
}

// Splits at the median of the box's widest coordinate.
std::int32_t ProjectionTree::build(std::vector<std::size_t>& order, std::size_t begin, std::size_t end,
                                   const std::vector<std::vector<double>>& points) {
    const std::int32_t node = std::int32_t(nodes.size());
    nodes.push_back(Node{begin, end, -1, -1});
    boxes.resize(boxes.size() + 2 * d);
    setBox(node, order, begin, end, points);
    if (end - begin <= leafSize) return node;
    // Valid only until the recursive calls, which grow boxes and may move it.
    const double* lo = &boxes[2 * d * std::size_t(node)];
    std::size_t widest = 0;
    for (std::size_t j = 1; j < d; ++j)
        if (lo[d + j] - lo[j] > lo[d + widest] - lo[widest]) widest = j;
    const std::size_t middle = begin + (end - begin) / 2;
    // Partitions without sorting. Both halves are non-empty even when all values tie, so the
    // recursion ends for duplicate points too.
    std::nth_element(order.begin() + begin, order.begin() + middle, order.begin() + end,
                     [&](std::size_t a, std::size_t b) { return points[a][widest] < points[b][widest]; });
    const std::int32_t left = build(order, begin, middle, points);
    const std::int32_t right = build(order, middle, end, points);
    // Indexed afresh, since the recursion may have moved the nodes.
    nodes[node].left = left;
    nodes[node].right = right;
    return node;
}

// Takes the better end of each coordinate's interval: u = (2, -1) on [0, 3] x [1, 4] gives 6 - 1 =
// 5, which no point inside exceeds.
double ProjectionTree::boxBound(std::int32_t node, const std::vector<double>& u) const {
    const double* lo = &boxes[2 * d * std::size_t(node)];
    double bound = 0;
    for (std::size_t j = 0; j < d; ++j) bound += std::max(u[j] * lo[j], u[j] * lo[d + j]);
    return bound;
}

double ProjectionTree::leafLargest(const Node& node, const std::vector<double>& u, double best) const {
    for (std::size_t i = node.begin; i < node.end; ++i) {
        double s = 0;
        for (std::size_t j = 0; j < d; ++j) s += u[j] * coords[i * d + j];
        best = std::max(best, s);
    }
    return best;
}

// Depth first, the child with the larger bound first, so that the best value
// rises early and prunes most of the other boxes.
double ProjectionTree::largestProjection(const std::vector<double>& u, double floor) const {
    for (std::size_t j = 0; j < d; ++j)
        if (j >= u.size() || !std::isfinite(u[j])) return std::nan("");
    double best = floor;
    if (nodes.empty()) return best;
    std::vector<std::pair<std::int32_t, double>> stack{{0, boxBound(0, u)}};
    while (!stack.empty()) {
        const auto [node, bound] = stack.back();
        stack.pop_back();
        // The bound was stored at the push and best may have risen since; an equal bound cannot
        // improve it either.
        if (bound <= best) continue;
        const Node& current = nodes[node];
        if (current.left < 0) {
            best = leafLargest(current, u, best);
            continue;
        }
        const double leftBound = boxBound(current.left, u);
        const double rightBound = boxBound(current.right, u);
        // The child pushed last is popped first.
        if (leftBound > rightBound) {
            stack.emplace_back(current.right, rightBound);
            stack.emplace_back(current.left, leftBound);
        } else {
            stack.emplace_back(current.left, leftBound);
            stack.emplace_back(current.right, rightBound);
        }
    }
    return best;
}

} // namespace zregion
