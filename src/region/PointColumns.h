#pragma once

#include "region/RatioScan.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// The points' coordinates in double precision, one column per coordinate, so
// that the scans over all points load neighbouring points together and run
// several at a time. Every point's number comes from the same operations in
// the same order as a scan point after point, so the results are bit for bit
// those of the packed form.
class PointColumns {
public:
    PointColumns() = default;
    // packed: n points of d coordinates, one point after another.
    PointColumns(const double* packed, std::int32_t d, std::int32_t n);

    // Every point's offset along v from xa: the sum over the coordinates of
    // v[i] * (x[i] - xa[i]), added in coordinate order.
    void offsets(const double* xa, const double* v, double* out) const;
    // The same offsets, and how many of them lie within bound of 0, as
    // countWithin counts them.
    std::int32_t offsetsCountingWithin(const double* xa, const double* v, double bound, double* out) const;
    // The scan of every point's ratio in the pencil u + t * rotvec: -along[j]
    // divided by its offset along rotvec from xa, as offerEach takes them; a
    // point whose along is not a number is never taken.
    RatioScan<double> scanRatios(const double* xa, const double* rotvec, const double* along) const;

private:
    std::vector<double> coords;
    std::int32_t d = 0;
    std::int32_t n = 0;
};

} // namespace zregion
