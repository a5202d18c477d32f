#pragma once

#include "pictures/Canvas.h"
#include "pictures/PairShadow.h"
#include "pictures/PlotFrame.h"
#include "writing/RegionReport.h"

#include <string>
#include <vector>

namespace zregion::cli {

// What a picture shows of the regions, outermost (smallest alpha) first:
// the solids for d = 3, otherwise the regions' shadows on pairs of
// coordinates (in the plane the one pair is the regions themselves).
struct PictureRegions {
    std::vector<double> alphas;
    std::vector<const Polytope*> solids;
    std::vector<PairShadow> shadows;
};

// The regions at the alphas (in the order asked for) as the picture of the
// sample draws them: the solids from the computed levels, the plane's
// polygons from them when they were computed, and otherwise the plane regions
// of the pairs of columns through `compute`.
PictureRegions pictureRegions(const Sample& sample, const std::vector<double>& alphas,
                              const std::vector<RegionReport>& reports, const ShadowComputation& compute);

// What a picture shows: the data, their column names (empty: x1, x2, ...), and the regions.
struct PictureContent {
    const std::vector<std::vector<double>>& data;
    const std::vector<std::string>& columns;
    const PictureRegions& regions;
};

// The data and the regions: the plane for d = 2, an oblique view of the
// solid for d = 3, and for d > 3 the shadows on every pair of coordinates.
std::string regionPicture(PictureKind kind, const PictureContent& content);

// The pieces the picture kinds share.
std::vector<double> coordinateColumn(const std::vector<std::vector<double>>& points, std::size_t i);
std::vector<LegendEntry> regionLegend(const std::vector<double>& alphas);
void solidPicture(Canvas& canvas, const PictureContent& content, double width, double height);

// The size of the picture of d-dimensional data, in pixels.
struct PictureSize {
    double width = 0, height = 0;
};
PictureSize pictureSize(std::size_t d);

} // namespace zregion::cli
