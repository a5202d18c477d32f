#pragma once

#include <cstddef>
#include <vector>

namespace zregion {

// n points of d coordinates stored coordinate by coordinate, so that a pass
// over all points reads each coordinate as one contiguous array.
struct DataColumns {
    std::size_t d = 0;
    std::size_t n = 0;
    std::vector<double> values; // coordinate k of point j at values[k * n + j]

    const double* column(std::size_t k) const { return values.data() + k * n; }
    double at(std::size_t j, std::size_t k) const { return values[k * n + j]; }

    static DataColumns of(const std::vector<std::vector<double>>& rows, std::size_t d) {
        DataColumns data{d, rows.size(), std::vector<double>(d * rows.size())};
        for (std::size_t j = 0; j < rows.size(); ++j)
            for (std::size_t k = 0; k < d; ++k) data.values[k * data.n + j] = rows[j][k];
        return data;
    }
};

} // namespace zregion
