#pragma once

#include <cstdint>

namespace zregion {

// The dimension that points, directions and facets carry with them.
class Dimensioned {
public:
    std::int32_t dim = 3;

    Dimensioned() = default;
    explicit Dimensioned(std::int32_t d) : dim(d) {}

    std::int32_t dimension() const { return dim; }
};

} // namespace zregion
