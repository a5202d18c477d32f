#pragma once

#include "run/RegionRun.h"

#include <string>
#include <vector>

namespace zregion::cli {

// The names of the sample's coordinates: those it was given, or x1 ... xd
// as the pictures label unnamed axes.
std::vector<std::string> columnNames(const Sample& sample);

} // namespace zregion::cli
