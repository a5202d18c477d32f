/*
 * Finds exact coincidences in a list of points by sorting: whole points that repeat, and values
 * that two points share in one coordinate. Doubles are compared without tolerance.
 */
#include "run/SampleFacts.h"

#include <algorithm>
#include <numeric>

namespace zregion {

// The stable sort keeps the first occurrence at the front of each run of copies.
std::vector<PointPair> duplicatesOf(const std::vector<std::vector<double>>& points) {
    std::vector<std::int32_t> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) { return points[a] < points[b]; });
    std::vector<PointPair> pairs;
    std::size_t runStart = 0;
    for (std::size_t i = 1; i < order.size(); ++i) {
        // Copies pair with the front of their run, not with their neighbour: equal points 2, 5 and
        // 7 give (2, 5) and (2, 7).
        if (points[order[i]] != points[order[runStart]])
            runStart = i;
        else
            pairs.emplace_back(order[runStart], order[i]);
    }
    // The runs come out ordered by coordinates, so the pairs need sorting by index.
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return pairs;
}

bool hasRepeatedValues(const std::vector<std::vector<double>>& points) {
    const std::size_t d = points.empty() ? 0 : points.front().size();
    for (std::size_t j = 0; j < d; ++j) {
        std::vector<double> column;
        column.reserve(points.size());
        for (const auto& x : points) column.push_back(x[j]);
        std::sort(column.begin(), column.end());
        if (std::adjacent_find(column.begin(), column.end()) != column.end()) return true;
    }
    return false;
}

} // namespace zregion
