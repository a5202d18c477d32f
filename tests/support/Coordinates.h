#pragma once

#include <vector>

namespace zregion::test {

using Coords = std::vector<double>;
using CoordsList = std::vector<Coords>;

} // namespace zregion::test
