#pragma once

#include "pictures/Canvas.h"
#include "pictures/PlotFrame.h"
#include "writing/RegionReport.h"

#include <string>
#include <vector>

namespace zregion::cli {

// What a picture shows: the data, their column names (empty: x1, x2, ...),
// and the regions of one or more depth levels.
struct PictureContent {
    const std::vector<std::vector<double>>& data;
    const std::vector<std::string>& columns;
    std::vector<const RegionReport*> regions;  // outermost (smallest alpha) first
};

// The data and the regions: the plane for d = 2, an oblique view of the
// solid for d = 3, and for d > 3 the shadows on every pair of coordinates.
std::string regionPicture(PictureKind kind, const std::vector<std::vector<double>>& data,
                          const std::vector<std::string>& columns, const std::vector<RegionReport>& regions);

// The pieces the picture kinds share.
std::vector<double> coordinateColumn(const std::vector<std::vector<double>>& points, std::size_t i);
std::vector<LegendEntry> legendEntries(const std::vector<const RegionReport*>& regions);
void solidPicture(Canvas& canvas, const PictureContent& content, double width, double height);

// The size of the picture of d-dimensional data, in pixels.
struct PictureSize {
    double width = 0, height = 0;
};
PictureSize pictureSize(std::size_t d);

} // namespace zregion::cli
