#pragma once

#include "RegionReport.h"

#include <ostream>
#include <string>
#include <vector>

namespace zregion::cli {

// One JSON document: the region itself for one depth level, or
// {"regions": [...]} holding one such object per level.
void writeRegionsAsJson(const std::vector<RegionReport>& reports, std::ostream& os);
std::string regionsAsJson(const std::vector<RegionReport>& reports);

} // namespace zregion::cli
