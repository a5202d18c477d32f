#pragma once

#include <cstddef>
#include <vector>

namespace zregion {

// Points one column per coordinate, so that a pass over them projects
// neighbouring points together. Each column is padded to whole blocks with
// values that are not numbers: a padded place projects to no number, which
// no comparison counts, so the passes need no tail of their own.
class CoordinateColumns {
public:
    static constexpr std::size_t block = 32;

    CoordinateColumns() = default;
    // packed: points of d coordinates each, one point after another.
    CoordinateColumns(const std::vector<double>& packed, std::size_t d);

    std::size_t dimension() const { return d; }
    std::size_t size() const { return n; }
    // The length of every column: size() rounded up to whole blocks.
    std::size_t columnLength() const { return length; }
    const double* columns() const { return values.data(); }
    double at(std::size_t point, std::size_t coordinate) const { return values[coordinate * length + point]; }
    // The sum of one coordinate over all points.
    double sum(std::size_t coordinate) const { return sums[coordinate]; }
    // The largest magnitude of a coordinate: no projection on u exceeds it
    // times the sum of the magnitudes of u's coordinates.
    double magnitude() const { return largest; }

private:
    std::vector<double> values;
    std::vector<double> sums;
    std::size_t d = 0;
    std::size_t n = 0;
    std::size_t length = 0;
    double largest = 0;
};

} // namespace zregion
