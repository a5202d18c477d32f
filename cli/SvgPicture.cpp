/*
 * Draws data points and depth regions as one SVG string. The regions are put in order of alpha,
 * and the dimension of the data then picks the picture: a plane, a solid, or a grid of panels for
 * the pairs of coordinates. A region's colour follows from its place in the ordered list, so the
 * drawing and the legend must be given the same list. Shadows are drawn before points and frame,
 * because SVG paints later elements over earlier ones.
 */
#include "SvgPicture.h"

#include "ConvexHull2D.h"
#include "PlotFrame.h"

#include <algorithm>

namespace zregion::cli {
// Entry r takes the colour of position r, the rule drawShadows follows too, so a list in another
// order would mislabel the shadows.
std::vector<LegendEntry> legendEntries(const std::vector<const RegionReport*>& regions) {
    std::vector<LegendEntry> entries;
    for (std::size_t r = 0; r < regions.size(); ++r)
        entries.push_back(LegendEntry{alphaLabel(regions[r]->alpha), regionColour(r), false});
    entries.push_back(LegendEntry{"data", dataColour(), true});
    return entries;
}

namespace {

// Yields "x,y x,y" pairs for the points attribute; the space after the last pair is removed, and
// an empty polygon gives an empty string.
std::string polygonPoints(const Panel& panel, const std::vector<Point2>& polygon) {
    std::string s;
    for (const Point2& p : polygon) s += px(panel.sx(p.x)) + ',' + px(panel.sy(p.y)) + ' ';
    if (!s.empty()) s.pop_back();
    return s;
}

// The shadow of a region on the coordinates (i, j): the hull of its projected vertices.
std::vector<Point2> shadow(const Polytope& p, std::size_t i, std::size_t j) {
    std::vector<Point2> projected;
    for (const auto& v : p.vertices) projected.push_back(Point2{v[i], v[j]});
    return convexHull(projected);
}

void drawShadows(SvgDocument& svg, const Panel& panel, const std::vector<const RegionReport*>& regions,
                 std::size_t i, std::size_t j, double strokeWidth) {
    for (std::size_t r = 0; r < regions.size(); ++r) {
        const std::vector<Point2> hull = shadow(regions[r]->polytope, i, j);
        // Fewer than three corners enclose no area. Skipping the hull still advances r, so later
        // regions keep the colours the legend shows.
        if (hull.size() < 3) continue;
        const std::string colour = regionColour(r);
        svg.element("polygon", {{"points", polygonPoints(panel, hull)}, {"fill", colour}, {"fill-opacity", "0.2"},
                                {"stroke", colour}, {"stroke-width", px(strokeWidth)}, {"stroke-linejoin", "round"}});
    }
}

void drawData(SvgDocument& svg, const Panel& panel, const std::vector<std::vector<double>>& data, std::size_t i,
              std::size_t j, double radius) {
    svg.open("g", {{"fill", dataColour()}, {"fill-opacity", "0.8"}});
    for (const auto& x : data)
        svg.element("circle", {{"cx", px(panel.sx(x[i]))}, {"cy", px(panel.sy(x[j]))}, {"r", px(radius)}});
    svg.close();
}

std::string planePicture(const std::vector<std::vector<double>>& data,
                         const std::vector<const RegionReport*>& regions) {
    const double left = 78, top = 20, side = 440, legendWidth = 120, bottom = 62;
    // The legend stands right of the panel: 78 + 440 + 20 + 120 gives a width of 658, and 20 + 440
    // + 62 a height of 522.
    SvgDocument svg(left + side + 20 + legendWidth, top + side + bottom);
    const Range rx = paddedRange(coordinateColumn(data, 0));
    const Range ry = paddedRange(coordinateColumn(data, 1));
    const Panel panel = makePanel(left, top, side, side, rx, ry);
    drawShadows(svg, panel, regions, 0, 1, 1.6);
    drawData(svg, panel, data, 0, 1, 2.3);
    drawPanelFrame(svg, panel);
    drawBottomAxis(svg, panel, rx, 12, subscripted("x", 1));
    drawLeftAxis(svg, panel, ry, 12, subscripted("x", 2));
    drawLegend(svg, left + side + 20, top + 4, legendEntries(regions));
    return svg.finish();
}

// Rows are the vertical coordinate, columns the horizontal one, as in a
// scatterplot matrix; the diagonal names the coordinate.
std::string pairsPicture(const std::vector<std::vector<double>>& data,
                         const std::vector<const RegionReport*>& regions) {
    const std::size_t d = data[0].size();
    const double cell = 150, gap = 6, left = 58, top = 14, bottom = 34, legendWidth = 120;
    // d cells with d - 1 gaps between them: for d = 4 this is 4 * 150 + 3 * 6 = 618.
    const double grid = double(d) * cell + double(d - 1) * gap;
    SvgDocument svg(left + grid + 20 + legendWidth, top + grid + bottom);
    std::vector<Range> ranges;
    // One range per coordinate, shared along a whole row or column of panels, lets a single axis
    // at the edge serve them all.
    for (std::size_t i = 0; i < d; ++i) ranges.push_back(paddedRange(coordinateColumn(data, i)));
    for (std::size_t row = 0; row < d; ++row) {
        for (std::size_t col = 0; col < d; ++col) {
            const Panel panel = makePanel(left + double(col) * (cell + gap), top + double(row) * (cell + gap), cell,
                                          cell, ranges[col], ranges[row]);
            if (row == col) {
                svg.text(panel.x + cell / 2, panel.y + cell / 2 + 7, subscripted("x", int(row) + 1),
                         {{"font-size", "20"}, {"text-anchor", "middle"}, {"fill", "#202020"}});
            } else {
                // The column's coordinate runs horizontally, so col goes before row, matching the
                // ranges given to makePanel.
                drawShadows(svg, panel, regions, col, row, 1.2);
                drawData(svg, panel, data, col, row, 1.5);
            }
            drawPanelFrame(svg, panel);
            if (row == d - 1) drawBottomAxis(svg, panel, ranges[col], 9.5, "");
            if (col == 0) drawLeftAxis(svg, panel, ranges[row], 9.5, "");
        }
    }
    drawLegend(svg, left + grid + 20, top + 4, legendEntries(regions));
    return svg.finish();
}

} // namespace

std::vector<const RegionReport*> outermostFirst(const std::vector<RegionReport>& regions) {
    std::vector<const RegionReport*> order;
    // The pointers refer to the caller's vector, which must outlive the result and not be resized
    // meanwhile.
    for (const RegionReport& r : regions) order.push_back(&r);
    // Alphas 0.3, 0.1, 0.2 come out as 0.1, 0.2, 0.3; regions of equal alpha keep the order given.
    std::stable_sort(order.begin(), order.end(),
                     [](const RegionReport* a, const RegionReport* b) { return a->alpha < b->alpha; });
    return order;
}

std::vector<double> coordinateColumn(const std::vector<std::vector<double>>& points, std::size_t i) {
    std::vector<double> column;
    for (const auto& x : points) column.push_back(x[i]);
    return column;
}

std::string regionPicture(const std::vector<std::vector<double>>& data, const std::vector<RegionReport>& regions) {
    const std::vector<const RegionReport*> order = outermostFirst(regions);
    const std::size_t d = data.empty() ? 0 : data[0].size();
    if (d == 2) return planePicture(data, order);
    if (d == 3) return solidPicture(data, order);
    return pairsPicture(data, order);
}

} // namespace zregion::cli
