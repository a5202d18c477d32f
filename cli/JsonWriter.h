#pragma once

#include "RegionReport.h"

#include <string>
#include <vector>

namespace zregion::cli {

// One JSON document: the region itself for one depth level, or
// {"regions": [...]} holding one such object per level.
std::string regionsAsJson(const std::vector<RegionReport>& reports);

} // namespace zregion::cli
