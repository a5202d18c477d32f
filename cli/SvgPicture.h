#pragma once

#include "PlotFrame.h"
#include "RegionReport.h"

#include <string>
#include <vector>

namespace zregion::cli {

// A self-contained SVG of the data and the regions of one or more depth
// levels: the plane for d = 2, an oblique view of the solid for d = 3, and
// for d > 3 the shadows on every pair of coordinates.
std::string regionPicture(const std::vector<std::vector<double>>& data, const std::vector<RegionReport>& regions);

// The pieces the picture kinds share, outermost region (smallest alpha) first.
std::vector<const RegionReport*> outermostFirst(const std::vector<RegionReport>& regions);
std::vector<double> coordinateColumn(const std::vector<std::vector<double>>& points, std::size_t i);
std::vector<LegendEntry> legendEntries(const std::vector<const RegionReport*>& regions);
std::string solidPicture(const std::vector<std::vector<double>>& data, const std::vector<const RegionReport*>& regions);

} // namespace zregion::cli
