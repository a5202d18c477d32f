/*
 * Draws panel frames, axes and legends as SVG elements. makePanel ties the data ranges to a pixel
 * rectangle, and the axes place their ticks through those scales, so an axis must be given the
 * same Range as its panel. Titles and legend labels go to svg.text unchanged, while tick labels
 * pass through escapeXml first.
 */
#include "PlotFrame.h"

#include "NumberText.h"

#include <algorithm>

namespace zregion::cli {

std::string regionColour(std::size_t index) {
    static const char* const colours[] = {"#2166ac", "#e08214", "#b2182b", "#1b7837",
                                          "#762a83", "#01665e", "#8c510a", "#c51b7d"};
    // The eight colours repeat: index 8 gets the first one again.
    return colours[index % (sizeof colours / sizeof colours[0])];
}

std::string alphaLabel(double alpha) { return "α = " + shortestText(alpha); }

void drawLegend(SvgDocument& svg, double x, double y, const std::vector<LegendEntry>& entries) {
    const double row = 18;
    svg.open("g", {{"font-size", "12"}, {"fill", "#202020"}});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The middle of the row: the first entry is centred 9 pixels below y, the second 27.
        const double cy = y + row * double(i) + row / 2;
        const LegendEntry& e = entries[i];
        if (e.isData)
            svg.element("circle", {{"cx", px(x + 6)}, {"cy", px(cy)}, {"r", "2.2"}, {"fill", e.colour}});
        else
            svg.element("rect", {{"x", px(x)}, {"y", px(cy - 6)}, {"width", "12"}, {"height", "12"},
                                 {"fill", e.colour}, {"fill-opacity", "0.35"}, {"stroke", e.colour},
                                 {"stroke-width", "1.5"}});
        // The label starts 7 pixels right of the 12-pixel swatch, and its baseline lies 4 below
        // the centre so that the text looks vertically centred.
        svg.text(x + 19, cy + 4, e.label);
    }
    svg.close();
}

namespace {

// Characters, not bytes: the minus sign of negative labels takes three bytes.
std::size_t glyphCount(const std::string& text) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "−5" counts as 2
    // although it takes four bytes.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

} // namespace

Panel makePanel(double x, double y, double width, double height, Range rx, Range ry) {
    Panel p{x, y, width, height, {}, {}};
    p.sx = LinearScale{rx.lo, rx.hi, x, x + width};
    // SVG's y grows downwards, so the low end of the data maps to the bottom edge.
    p.sy = LinearScale{ry.lo, ry.hi, y + height, y};
    return p;
}

void drawPanelFrame(SvgDocument& svg, const Panel& panel) {
    svg.element("rect", {{"x", px(panel.x)}, {"y", px(panel.y)}, {"width", px(panel.width)},
                         {"height", px(panel.height)}, {"fill", "none"}, {"stroke", "#404040"},
                         {"stroke-width", "0.8"}});
}

void drawBottomAxis(SvgDocument& svg, const Panel& panel, Range r, double fontSize, const std::string& title) {
    // The count is only a wish; niceTicks rounds the step and may return more or fewer values.
    const Ticks ticks = niceTicks(r.lo, r.hi, panel.width > 300 ? 6 : 4);
    const double base = panel.y + panel.height;
    svg.open("g", {{"font-size", px(fontSize)}, {"fill", "#202020"}, {"text-anchor", "middle"}});
    for (double t : ticks.values) {
        const double x = panel.sx(t);
        svg.element("line", {{"x1", px(x)}, {"y1", px(base)}, {"x2", px(x)}, {"y2", px(base + 4)},
                             {"stroke", "#404040"}, {"stroke-width", "0.8"}});
        svg.text(x, base + 6 + fontSize, escapeXml(tickLabel(t, ticks.step)));
    }
    if (!title.empty())
        svg.text(panel.x + panel.width / 2, base + 12 + 2.3 * fontSize, title, {{"font-size", px(fontSize * 1.15)}});
    svg.close();
}

void drawLeftAxis(SvgDocument& svg, const Panel& panel, Range r, double fontSize, const std::string& title) {
    const Ticks ticks = niceTicks(r.lo, r.hi, panel.height > 300 ? 6 : 4);
    svg.open("g", {{"font-size", px(fontSize)}, {"fill", "#202020"}, {"text-anchor", "end"}});
    std::size_t longest = 0;
    for (double t : ticks.values) {
        const double y = panel.sy(t);
        const std::string label = tickLabel(t, ticks.step);
        // The widest label decides how far left the title has to move.
        longest = std::max(longest, glyphCount(label));
        svg.element("line", {{"x1", px(panel.x - 4)}, {"y1", px(y)}, {"x2", px(panel.x)}, {"y2", px(y)},
                             {"stroke", "#404040"}, {"stroke-width", "0.8"}});
        svg.text(panel.x - 7, y + fontSize * 0.35, escapeXml(label));
    }
    if (!title.empty()) {
        // Estimates 0.6 of the font size per character. With size 10 and four characters the title
        // sits 12 + 24 + 10 = 46 pixels left of the panel.
        const double x = panel.x - 12 - 0.6 * fontSize * double(longest) - fontSize;
        const double y = panel.y + panel.height / 2;
        // Rotating about the text's own anchor keeps it centred on the panel's height.
        svg.text(x, y, title,
                 {{"font-size", px(fontSize * 1.15)}, {"text-anchor", "middle"},
                  {"transform", "rotate(-90 " + px(x) + ' ' + px(y) + ")"}});
    }
    svg.close();
}

} // namespace zregion::cli
