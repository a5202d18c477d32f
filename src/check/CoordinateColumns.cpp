/*
 * Transposes points packed one after another into padded columns, gathering sums and the largest
 * magnitude on the way.
 */
#include "check/CoordinateColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zregion {

CoordinateColumns::CoordinateColumns(const std::vector<double>& packed, std::size_t d)
    : d(d), n(d == 0 ? 0 : packed.size() / d) {
    // 33 points give columns of 64; no points give 0.
    length = (n + block - 1) / block * block;
    values.assign(d * length, std::numeric_limits<double>::quiet_NaN());
    sums.assign(d, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < d; ++j) {
            values[j * length + i] = packed[i * d + j];
            sums[j] += packed[i * d + j];
            // A NaN coordinate compares false here, so largest keeps its value.
            largest = std::max(largest, std::fabs(packed[i * d + j]));
        }
}

} // namespace zregion
