#pragma once

#include "run/Polytope.h"

#include <string>

namespace zregion::cli {

// The 3-dimensional polytope as a mesh: distinct vertices, one face per facet
// with its vertices counter-clockwise seen from outside.
std::string polytopeAsOff(const Polytope& p);
std::string polytopeAsObj(const Polytope& p, double alpha);

} // namespace zregion::cli
