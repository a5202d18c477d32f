#pragma once

#include "geometry/SeededRandom.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion::test {

// n normal points of d coordinates, row-major, from a fixed seed.
inline std::vector<double> normalPoints(std::size_t n, std::size_t d, std::uint64_t seed) {
    SeededRandom random(seed);
    std::vector<double> values(n * d);
    for (double& v : values) v = random.normal();
    return values;
}

} // namespace zregion::test
