#pragma once

#include "PlotScale.h"
#include "SvgDocument.h"

#include <string>
#include <vector>

namespace zregion::cli {

// Colours that stay apart in print and for the common colour-vision deficiencies;
// the first is for the outermost region.
std::string regionColour(std::size_t index);
inline const char* dataColour() { return "#303030"; }

struct LegendEntry {
    std::string label;   // markup, already escaped
    std::string colour;
    bool isData = false; // a dot instead of a filled square
};
// Draws the entries one below the other from (x, y), the top left corner.
void drawLegend(SvgDocument& svg, double x, double y, const std::vector<LegendEntry>& entries);
std::string alphaLabel(double alpha);

// A rectangle of the picture with a scale for each of its axes.
struct Panel {
    double x = 0, y = 0, width = 0, height = 0;
    LinearScale sx, sy;
};
Panel makePanel(double x, double y, double width, double height, Range rx, Range ry);

void drawPanelFrame(SvgDocument& svg, const Panel& panel);
// Tick marks outside the frame with their labels, and the axis title when one is given.
void drawBottomAxis(SvgDocument& svg, const Panel& panel, Range r, double fontSize, const std::string& title);
void drawLeftAxis(SvgDocument& svg, const Panel& panel, Range r, double fontSize, const std::string& title);

} // namespace zregion::cli
