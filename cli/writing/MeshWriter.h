#pragma once

#include "run/Polytope.h"

#include <string>
#include <vector>

namespace zregion::cli {

// The 3-dimensional polytope as a mesh: distinct vertices, one face per facet
// with its vertices counter-clockwise seen from outside; comments name the
// depth level and the columns the coordinates come from.
std::string polytopeAsOff(const Polytope& p, double alpha, const std::vector<std::string>& columns);
std::string polytopeAsObj(const Polytope& p, double alpha, const std::vector<std::string>& columns);

} // namespace zregion::cli
