/*
 * Assembles the whole picture of a sample and its depth regions. pictureRegions orders the regions
 * by alpha and collects solids or plane polygons; regionPicture then takes the canvas size and the
 * layout from the dimension of the data. Legends, fills and outlines share the order by alpha, so
 * position r means the same region in each. Panels are layered as fills, points, then outlines, so
 * that no fill hides a point.
 */
#include "pictures/RegionPicture.h"

#include "pictures/DepthBand.h"

#include <algorithm>
#include <numeric>

namespace zregion::cli {

// Entry r takes the colour that polygon r is drawn in, so the alphas must come in the regions'
// order.
std::vector<LegendEntry> regionLegend(const std::vector<double>& alphas) {
    std::vector<LegendEntry> entries;
    for (std::size_t r = 0; r < alphas.size(); ++r) entries.push_back(LegendEntry{alphaLabel(alphas[r]), regionColour(r), false});
    return entries;
}

std::vector<double> coordinateColumn(const std::vector<std::vector<double>>& points, std::size_t i) {
    std::vector<double> column;
    for (const auto& x : points) column.push_back(x[i]);
    return column;
}

PictureRegions pictureRegions(const Sample& sample, const std::vector<double>& alphas,
                              const std::vector<RegionReport>& reports, const ShadowComputation& compute) {
    std::vector<std::size_t> order(alphas.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // order[k] is the caller's index of the k-th smallest alpha: for 0.3, 0.1, 0.2 it becomes 1,
    // 2, 0. Equal alphas keep the order they were asked in.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return alphas[a] < alphas[b]; });
    PictureRegions regions;
    for (std::size_t k : order) regions.alphas.push_back(alphas[k]);
    // The plane uses the reports only when there is one for each alpha; the first one's polytope
    // flag speaks for the rest.
    const bool computed = reports.size() == alphas.size() && !reports.empty() && reports.front().hasPolytope;
    if (sample.d == 3) {
        // These are pointers into the reports, which must outlive the result. at() throws when an
        // alpha has no report.
        for (std::size_t k : order) regions.solids.push_back(&reports.at(k).polytope);
    } else if (sample.d == 2 && computed) {
        PairShadow plane{0, 1, {}};
        for (std::size_t k : order) plane.polygons.push_back(projectedPolygon(reports[k].polytope, 0, 1));
        regions.shadows.push_back(std::move(plane));
    } else {
        // The shadows are asked for by rank, and `order` turns the rank back into the caller's
        // level, so the polygons come out outermost first.
        regions.shadows = everyPairShadow(sample, alphas.size(),
                                          [&](const Sample& pair, std::size_t k) { return compute(pair, order[k]); });
    }
    return regions;
}

namespace {

// Measures in pixels. pictureSize and the drawing functions add up the same ones and have to
// agree.
constexpr double legendWidth = 120, planeLegendWidth = 160;
constexpr double planeLeft = 78, planeTop = 20, planeSide = 440, planeBottom = 62;
constexpr double cell = 150, gap = 14, gridLeft = 58, gridTop = 44, gridBottom = 34;
constexpr double solidWidth = 760, solidHeight = 600;
// Room between the data's extremes and the frame, as a share of their range.
constexpr double framePadding = 0.07;

std::vector<Point2> inPixels(const std::vector<Point2>& polygon, const Panel& panel) {
    std::vector<Point2> corners;
    for (const Point2& c : polygon) corners.push_back(panel(c.x, c.y));
    return corners;
}

// Opaque tints, outermost first, so that every ring shows its own region's colour.
void drawFills(Canvas& canvas, const Panel& panel, const PairShadow& shadow) {
    // A polygon with fewer than three corners is skipped, but r still counts it, so later regions
    // keep their legend colours.
    for (std::size_t r = 0; r < shadow.polygons.size(); ++r)
        if (shadow.polygons[r].size() >= 3)
            canvas.polygon(inPixels(shadow.polygons[r], panel), Fill{tint(regionColour(r), fillStrength)}, Stroke{});
}

void drawOutlines(Canvas& canvas, const Panel& panel, const PairShadow& shadow, double strokeWidth) {
    for (std::size_t r = 0; r < shadow.polygons.size(); ++r)
        if (shadow.polygons[r].size() >= 3)
            canvas.polygon(inPixels(shadow.polygons[r], panel), Fill{}, Stroke{regionColour(r), strokeWidth});
}

void drawData(Canvas& canvas, const Panel& panel, const std::vector<std::vector<double>>& data, std::size_t i,
              std::size_t j, double radius) {
    const Fill fill{dataColour(), dataOpacity(data.size())};
    for (const auto& x : data) canvas.circle(panel(x[i], x[j]), radius, fill);
}

// Each point in the colour of its depth band, opaque enough to show the colour.
void drawBandedData(Canvas& canvas, const Panel& panel, const std::vector<std::vector<double>>& data,
                    const std::vector<std::size_t>& bands, double radius) {
    // dataOpacity falls below 0.45 from 178 points on; there the floor takes over.
    const double opacity = std::max(0.45, dataOpacity(data.size()));
    for (std::size_t k = 0; k < data.size(); ++k)
        canvas.circle(panel(data[k][0], data[k][1]), radius, Fill{bandColour(bands[k]), opacity});
}

void planePicture(Canvas& canvas, const PictureContent& c) {
    // For two columns pictureRegions leaves exactly one shadow, whichever way it was computed.
    const PairShadow& plane = c.regions.shadows.front();
    const Range rx = paddedRange(coordinateColumn(c.data, 0), framePadding);
    const Range ry = paddedRange(coordinateColumn(c.data, 1), framePadding);
    const Panel panel = makePanel(planeLeft, planeTop, planeSide, planeSide, rx, ry);
    drawFills(canvas, panel, plane);
    drawBandedData(canvas, panel, c.data, depthBands(c.data, plane.polygons), 2);
    drawOutlines(canvas, panel, plane, 1.6);
    drawPanelFrame(canvas, panel);
    drawBottomAxis(canvas, panel, rx, 12, axisTitle(c.columns, 0));
    drawLeftAxis(canvas, panel, ry, 12, axisTitle(c.columns, 1));
    std::vector<LegendEntry> legend = regionLegend(c.regions.alphas);
    // The band dots follow the region squares: two alphas give two squares and three dots.
    for (LegendEntry& e : bandLegend(c.regions.alphas)) legend.push_back(std::move(e));
    drawLegend(canvas, planeLeft + planeSide + 20, planeTop + 4, legend);
}

void drawDiagonalName(Canvas& canvas, const Panel& panel, const AxisTitle& title) {
    // A long name shrinks to about 85% of the cell: 20 characters measure 12.8 at size 1, so 127.5
    // / 12.8 gives a size of about 10. Up to 12 characters keep 16.
    const double size =
        title.subscript.empty() ? std::min(16.0, 0.85 * cell / std::max(1.0, textWidth(title.text, 1.0))) : 20;
    canvas.text({panel.x + cell / 2, panel.y + cell / 2 + size / 3}, title.text, TextStyle{size, Anchor::Middle},
                title.subscript);
}

// The panel in row `row` and column `col` shows coordinate col across and row up.
void drawPairPanel(Canvas& canvas, const Panel& panel, const PictureContent& c, std::size_t row, std::size_t col) {
    // Shadows are stored once, smaller index first, and serve both panels of the pair.
    const std::size_t i = std::min(row, col), j = std::max(row, col);
    for (const PairShadow& shadow : c.regions.shadows) {
        if (shadow.i != i || shadow.j != j) continue;
        // Below the diagonal the pair is drawn as computed, above it mirrored.
        PairShadow seen = shadow;
        if (col > row)
            for (auto& polygon : seen.polygons) {
                // Swapping x and y flips the polygon's orientation; reversing the corners makes it
                // counter-clockwise again.
                for (Point2& p : polygon) std::swap(p.x, p.y);
                std::reverse(polygon.begin(), polygon.end());
            }
        drawFills(canvas, panel, seen);
        // The points need no mirroring, as col and row already say what goes across and up.
        drawData(canvas, panel, c.data, col, row, 1.2);
        drawOutlines(canvas, panel, seen, 1.2);
    }
}

// Rows are the vertical coordinate, columns the horizontal one, as in a
// scatterplot matrix; the diagonal names the coordinate.
void pairsPicture(Canvas& canvas, const PictureContent& c) {
    const std::size_t d = c.data[0].size();
    const double grid = double(d) * cell + double(d - 1) * gap;
    const std::string what = c.regions.alphas.size() == 1 ? "region" : "nested regions";
    canvas.text({gridLeft, gridTop - 18},
                "Shadows of the " + std::to_string(d) + "-dimensional " + what + " on each pair of coordinates",
                TextStyle{14});
    std::vector<Range> ranges;
    // One range per coordinate, so the panels of a column share their horizontal scale and those
    // of a row their vertical one.
    for (std::size_t i = 0; i < d; ++i) ranges.push_back(paddedRange(coordinateColumn(c.data, i), framePadding));
    // Labels may reach into the gap between panels, never across its middle.
    const double overhang = gap / 2 - 2;
    for (std::size_t row = 0; row < d; ++row) {
        for (std::size_t col = 0; col < d; ++col) {
            const Panel panel = makePanel(gridLeft + double(col) * (cell + gap), gridTop + double(row) * (cell + gap),
                                          cell, cell, ranges[col], ranges[row]);
            if (row == col) drawDiagonalName(canvas, panel, axisTitle(c.columns, row));
            else drawPairPanel(canvas, panel, c, row, col);
            drawPanelFrame(canvas, panel);
            // Tick labels stand only along the grid's bottom and left edges; the empty titles
            // leave the naming to the diagonal.
            if (row == d - 1) drawBottomAxis(canvas, panel, ranges[col], 9.5, AxisTitle{}, overhang);
            if (col == 0) drawLeftAxis(canvas, panel, ranges[row], 9.5, AxisTitle{}, overhang);
        }
    }
    std::vector<LegendEntry> legend = regionLegend(c.regions.alphas);
    legend.push_back(LegendEntry{"data", dataColour(), true});
    drawLegend(canvas, gridLeft + grid + 20, gridTop + 4, legend);
}

} // namespace

PictureSize pictureSize(std::size_t d) {
    if (d == 2) return {planeLeft + planeSide + 20 + planeLegendWidth, planeTop + planeSide + planeBottom};
    if (d == 3) return {solidWidth, solidHeight};
    const double grid = double(d) * cell + double(d - 1) * gap;
    // Four coordinates give a grid of 4 * 150 + 3 * 14 = 642, so 840 by 720 pixels.
    return {gridLeft + grid + 20 + legendWidth, gridTop + grid + gridBottom};
}

std::string regionPicture(PictureKind kind, const PictureContent& content) {
    // The first point's length is taken as the dimension of them all.
    const std::size_t d = content.data.empty() ? 0 : content.data[0].size();
    const PictureSize size = pictureSize(d);
    const std::unique_ptr<Canvas> canvas = makeCanvas(kind, size.width, size.height);
    if (d == 2) planePicture(*canvas, content);
    else if (d == 3) solidPicture(*canvas, content, size.width, size.height);
    else pairsPicture(*canvas, content);
    return canvas->finish();
}

} // namespace zregion::cli
