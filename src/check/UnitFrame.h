#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace zregion {

// The affine map x' = (x - centre) / range, coordinate by coordinate, that
// takes the data's bounding box to the unit cube about the origin: the checks
// measure every deviation in units of each coordinate's range.
struct UnitFrame {
    std::vector<double> centre;
    std::vector<double> range;

    std::vector<double> map(std::span<const double> x) const {
        std::vector<double> y(centre.size());
        for (std::size_t j = 0; j < y.size() && j < x.size(); ++j) y[j] = (x[j] - centre[j]) / range[j];
        return y;
    }

    // A coordinate without extent keeps its unit, so the map stays defined.
    static UnitFrame of(const std::vector<std::vector<double>>& points, std::size_t d) {
        UnitFrame frame{std::vector<double>(d, 0.0), std::vector<double>(d, 1.0)};
        for (std::size_t j = 0; j < d && !points.empty(); ++j) {
            double lo = points.front()[j], hi = lo;
            for (const std::vector<double>& x : points) {
                lo = std::min(lo, x[j]);
                hi = std::max(hi, x[j]);
            }
            frame.centre[j] = lo + (hi - lo) / 2;
            if (hi - lo > 0) frame.range[j] = hi - lo;
        }
        return frame;
    }
};

} // namespace zregion
