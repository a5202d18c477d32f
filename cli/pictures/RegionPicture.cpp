#include "pictures/RegionPicture.h"

#include "pictures/ConvexHull2D.h"

#include <algorithm>

namespace zregion::cli {

std::vector<LegendEntry> legendEntries(const std::vector<const RegionReport*>& regions) {
    std::vector<LegendEntry> entries;
    for (std::size_t r = 0; r < regions.size(); ++r)
        entries.push_back(LegendEntry{alphaLabel(regions[r]->alpha), regionColour(r), false});
    entries.push_back(LegendEntry{"data", dataColour(), true});
    return entries;
}

std::vector<double> coordinateColumn(const std::vector<std::vector<double>>& points, std::size_t i) {
    std::vector<double> column;
    for (const auto& x : points) column.push_back(x[i]);
    return column;
}

namespace {

constexpr double legendWidth = 120;
constexpr double planeLeft = 78, planeTop = 20, planeSide = 440, planeBottom = 62;
constexpr double cell = 150, gap = 6, gridLeft = 58, gridTop = 44, gridBottom = 34;
constexpr double solidWidth = 720, solidHeight = 600;

// The shadow of a region on the coordinates (i, j): the hull of its projected vertices, in pixels.
std::vector<Point2> shadow(const Polytope& p, const Panel& panel, std::size_t i, std::size_t j) {
    std::vector<Point2> projected;
    for (const auto& v : p.vertices) projected.push_back(Point2{v[i], v[j]});
    std::vector<Point2> hull = convexHull(projected);
    for (Point2& c : hull) c = panel(c.x, c.y);
    return hull;
}

// Translucent fills first, so that every outline stays visible over all of them.
void drawShadows(Canvas& canvas, const Panel& panel, const PictureContent& c, std::size_t i, std::size_t j,
                 double strokeWidth) {
    std::vector<std::vector<Point2>> hulls;
    for (const RegionReport* r : c.regions) hulls.push_back(shadow(r->polytope, panel, i, j));
    for (std::size_t r = 0; r < hulls.size(); ++r)
        if (hulls[r].size() >= 3) canvas.polygon(hulls[r], Fill{regionColour(r), 0.16}, Stroke{});
    for (std::size_t r = 0; r < hulls.size(); ++r)
        if (hulls[r].size() >= 3) canvas.polygon(hulls[r], Fill{}, Stroke{regionColour(r), strokeWidth});
}

void drawData(Canvas& canvas, const Panel& panel, const std::vector<std::vector<double>>& data, std::size_t i,
              std::size_t j, double radius) {
    const Fill fill{dataColour(), dataOpacity(data.size())};
    for (const auto& x : data) canvas.circle(panel(x[i], x[j]), radius, fill);
}

void planePicture(Canvas& canvas, const PictureContent& c) {
    const Range rx = paddedRange(coordinateColumn(c.data, 0));
    const Range ry = paddedRange(coordinateColumn(c.data, 1));
    const Panel panel = makePanel(planeLeft, planeTop, planeSide, planeSide, rx, ry);
    drawData(canvas, panel, c.data, 0, 1, 1.8);
    drawShadows(canvas, panel, c, 0, 1, 1.6);
    drawPanelFrame(canvas, panel);
    drawBottomAxis(canvas, panel, rx, 12, axisTitle(c.columns, 0));
    drawLeftAxis(canvas, panel, ry, 12, axisTitle(c.columns, 1));
    drawLegend(canvas, planeLeft + planeSide + 20, planeTop + 4, legendEntries(c.regions));
}

void drawDiagonalName(Canvas& canvas, const Panel& panel, const AxisTitle& title) {
    const double size = title.subscript.empty() ? std::min(16.0, 2.2 * cell / double(title.text.size() + 2)) : 20;
    canvas.text({panel.x + cell / 2, panel.y + cell / 2 + size / 3}, title.text, TextStyle{size, Anchor::Middle},
                title.subscript);
}

// Rows are the vertical coordinate, columns the horizontal one, as in a
// scatterplot matrix; the diagonal names the coordinate.
void pairsPicture(Canvas& canvas, const PictureContent& c) {
    const std::size_t d = c.data[0].size();
    const double grid = double(d) * cell + double(d - 1) * gap;
    const std::string what = c.regions.size() == 1 ? "region" : "nested regions";
    canvas.text({gridLeft, gridTop - 18},
                "Shadows of the " + std::to_string(d) + "-dimensional " + what + " on each pair of coordinates",
                TextStyle{14});
    std::vector<Range> ranges;
    for (std::size_t i = 0; i < d; ++i) ranges.push_back(paddedRange(coordinateColumn(c.data, i)));
    for (std::size_t row = 0; row < d; ++row) {
        for (std::size_t col = 0; col < d; ++col) {
            const Panel panel = makePanel(gridLeft + double(col) * (cell + gap), gridTop + double(row) * (cell + gap),
                                          cell, cell, ranges[col], ranges[row]);
            if (row == col) {
                drawDiagonalName(canvas, panel, axisTitle(c.columns, row));
            } else {
                drawData(canvas, panel, c.data, col, row, 1.2);
                drawShadows(canvas, panel, c, col, row, 1.2);
            }
            drawPanelFrame(canvas, panel);
            if (row == d - 1) drawBottomAxis(canvas, panel, ranges[col], 9.5, AxisTitle{});
            if (col == 0) drawLeftAxis(canvas, panel, ranges[row], 9.5, AxisTitle{});
        }
    }
    drawLegend(canvas, gridLeft + grid + 20, gridTop + 4, legendEntries(c.regions));
}

std::vector<const RegionReport*> outermostFirst(const std::vector<RegionReport>& regions) {
    std::vector<const RegionReport*> order;
    for (const RegionReport& r : regions) order.push_back(&r);
    std::stable_sort(order.begin(), order.end(),
                     [](const RegionReport* a, const RegionReport* b) { return a->alpha < b->alpha; });
    return order;
}

} // namespace

PictureSize pictureSize(std::size_t d) {
    if (d == 2) return {planeLeft + planeSide + 20 + legendWidth, planeTop + planeSide + planeBottom};
    if (d == 3) return {solidWidth, solidHeight};
    const double grid = double(d) * cell + double(d - 1) * gap;
    return {gridLeft + grid + 20 + legendWidth, gridTop + grid + gridBottom};
}

std::string regionPicture(PictureKind kind, const std::vector<std::vector<double>>& data,
                          const std::vector<std::string>& columns, const std::vector<RegionReport>& regions) {
    const std::size_t d = data.empty() ? 0 : data[0].size();
    const PictureContent content{data, columns, outermostFirst(regions)};
    const PictureSize size = pictureSize(d);
    const std::unique_ptr<Canvas> canvas = makeCanvas(kind, size.width, size.height);
    if (d == 2) planePicture(*canvas, content);
    else if (d == 3) solidPicture(*canvas, content, size.width, size.height);
    else pairsPicture(*canvas, content);
    return canvas->finish();
}

} // namespace zregion::cli
