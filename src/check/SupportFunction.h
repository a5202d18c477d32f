#pragma once

#include "geometry/WeightTotal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

namespace zregion {

// The weighted mean of the largest projections with total weight w: weight 1
// on the floor(w) largest and w - floor(w) on the next. A linear selection
// rather than a sort, since every facet of a region asks for one; the order
// of the projections is not kept.
inline double supportOfProjections(std::vector<double>& projection, double w) {
    if (projection.empty() || !(w > 0)) return std::nan("");
    const std::size_t whole = std::min(projection.size(), static_cast<std::size_t>(std::floor(w)));
    if (whole < projection.size())
        std::nth_element(projection.begin(), projection.begin() + whole, projection.end(), std::greater<>());
    double sum = 0;
    for (std::size_t i = 0; i < whole; ++i) sum += projection[i];
    if (whole < projection.size()) sum += (w - double(whole)) * projection[whole];
    return sum / w;
}

// The support function of the trimmed region of the points at depth alpha in
// direction u, with w = n * alpha as weightTotalOf takes it. It knows
// nothing of the enumeration, which is why it can judge its result.
inline double supportValue(const std::vector<std::vector<double>>& points, double alpha,
                           const std::vector<double>& u) {
    std::vector<double> projection;
    projection.reserve(points.size());
    for (const auto& x : points) {
        double s = 0;
        for (std::size_t i = 0; i < u.size() && i < x.size(); ++i) s += u[i] * x[i];
        projection.push_back(s);
    }
    return supportOfProjections(projection, weightTotalOf(std::int64_t(points.size()), alpha));
}

} // namespace zregion
