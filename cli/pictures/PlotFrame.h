#pragma once

#include "pictures/Canvas.h"
#include "pictures/PlotScale.h"

#include <string>
#include <vector>

namespace zregion::cli {

// Twelve colours that stay apart in print and for the common colour-vision
// deficiencies; the first is for the outermost region.
std::string regionColour(std::size_t index);
inline const char* dataColour() { return "#303030"; }
// The colour mixed with white, `strength` of it (0 to 1): a region's fill,
// opaque, so that nested fills keep the colours of the legend instead of
// mixing where they overlap.
std::string tint(const std::string& colour, double strength);
inline constexpr double fillStrength = 0.2;
// Data points are translucent, the more the more there are, so that thousands
// of them shade the picture instead of hiding the regions.
double dataOpacity(std::size_t points);

struct LegendEntry {
    std::string label;
    std::string colour;
    bool isData = false;  // a dot instead of a filled square
};
// The width of a text at this font size, from its count of characters: the
// same for SVG and Cairo, and on the wide side for digits and capitals.
double textWidth(const std::string& text, double fontSize);
// Draws the entries one below the other from (x, y), the top left corner.
void drawLegend(Canvas& canvas, double x, double y, const std::vector<LegendEntry>& entries);
std::string alphaLabel(double alpha);

// The title of coordinate i (from 0): its column name, or x with the index as subscript.
struct AxisTitle {
    std::string text;
    std::string subscript;
};
AxisTitle axisTitle(const std::vector<std::string>& columns, std::size_t i);

// A rectangle of the picture with a scale for each of its axes.
struct Panel {
    double x = 0, y = 0, width = 0, height = 0;
    LinearScale sx, sy;
    Point2 operator()(double u, double v) const { return {sx(u), sy(v)}; }
};
Panel makePanel(double x, double y, double width, double height, Range rx, Range ry);

void drawPanelFrame(Canvas& canvas, const Panel& panel);
// Tick marks outside the frame with their labels, and the axis title when
// one is given. Ticks are fewer where their labels would run together, and a
// label that would reach more than `overhang` pixels past the panel's ends
// is left out, so that it cannot meet the labels of a neighbouring panel.
void drawBottomAxis(Canvas& canvas, const Panel& panel, Range r, double fontSize, const AxisTitle& title,
                    double overhang = 1e9);
void drawLeftAxis(Canvas& canvas, const Panel& panel, Range r, double fontSize, const AxisTitle& title,
                  double overhang = 1e9);

} // namespace zregion::cli
