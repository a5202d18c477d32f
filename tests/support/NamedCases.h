#pragma once

#include "support/Coordinates.h"

#include <string>
#include <vector>

namespace zregion::test {

// A data set of a kind that has broken regions before, named for its
// failure message, with the depth level to compute.
struct NamedCase {
    std::string name;
    CoordsList points;
    double alpha = 0.5;
    // The library's float data still hold the case: no offset beyond float
    // resolution, no spread below its fixed tie bound.
    bool forLibrary = false;
};

// Points in general position of every awkward kind: one point lowest and
// another highest in every coordinate, depth levels with two decimals whose
// n * alpha is whole, data far from the origin, a tiny spread and
// coordinates of very different units.
std::vector<NamedCase> namedCases();

} // namespace zregion::test
