#pragma once

#include "pictures/PairShadow.h"
#include "pictures/PlotFrame.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zregion::cli {

// The depth band of each point among nested plane regions (outermost
// first): band k > 0 holds the points in region k - 1 and not in region k,
// so for regions at alpha_1 < alpha_2 < ... a point of band k has a depth in
// [alpha_k, alpha_k+1); band 0 holds the points outside every region. A point
// on an edge, within rounding, belongs to the region.
std::vector<std::size_t> depthBands(const std::vector<std::vector<double>>& points,
                                    const std::vector<std::vector<Point2>>& regions);

// The colour of a band's points: the colour of its region, grey outside them all.
std::string bandColour(std::size_t band);

// One legend dot per band, named by its interval of depth.
std::vector<LegendEntry> bandLegend(const std::vector<double>& alphas);

} // namespace zregion::cli
