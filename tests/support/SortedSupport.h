#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace zregion::test {

// The support value of weight total w at u the plain way: every projection
// sorted, weight 1 given down from the largest until w is spent.
inline double sortedSupport(const std::vector<std::vector<double>>& points, const std::vector<double>& u, double w) {
    std::vector<double> p;
    for (const std::vector<double>& x : points) {
        double s = 0;
        for (std::size_t j = 0; j < u.size(); ++j) s += u[j] * x[j];
        p.push_back(s);
    }
    std::sort(p.begin(), p.end(), std::greater<>());
    double sum = 0, left = w;
    for (std::size_t i = 0; i < p.size() && left > 0; ++i) {
        sum += std::min(1.0, left) * p[i];
        left -= 1.0;
    }
    return sum / w;
}

} // namespace zregion::test
