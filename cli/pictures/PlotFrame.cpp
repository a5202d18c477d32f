#include "pictures/PlotFrame.h"

#include "wording/NumberText.h"
#include "reading/VisibleText.h"

#include <algorithm>
#include <cmath>

namespace zregion::cli {

std::string regionColour(std::size_t index) {
    static const char* const colours[] = {"#2166ac", "#e08214", "#b2182b", "#1b7837", "#762a83", "#01665e",
                                          "#8c510a", "#c51b7d", "#56b4e9", "#999933", "#cc6677", "#332288"};
    return colours[index % (sizeof colours / sizeof colours[0])];
}

double dataOpacity(std::size_t points) {
    return std::clamp(6.0 / std::sqrt(double(std::max<std::size_t>(points, 1))), 0.15, 0.7);
}

std::string alphaLabel(double alpha) { return "α = " + shortestText(alpha); }

AxisTitle axisTitle(const std::vector<std::string>& columns, std::size_t i) {
    // A name in another encoding than UTF-8 would make the SVG ill-formed and Cairo refuse the text.
    if (i < columns.size() && !columns[i].empty()) return AxisTitle{visibleText(columns[i]), ""};
    return AxisTitle{"x", std::to_string(i + 1)};
}

void drawLegend(Canvas& canvas, double x, double y, const std::vector<LegendEntry>& entries) {
    const double row = 18;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double cy = y + row * double(i) + row / 2;
        const LegendEntry& e = entries[i];
        if (e.isData)
            canvas.circle({x + 6, cy}, 2.2, Fill{e.colour, 0.8});
        else
            canvas.polygon({{x, cy - 6}, {x + 12, cy - 6}, {x + 12, cy + 6}, {x, cy + 6}}, Fill{e.colour, 0.3},
                           Stroke{e.colour, 1.5});
        canvas.text({x + 19, cy + 4}, e.label, TextStyle{12});
    }
}

namespace {

// Characters, not bytes: the minus sign of negative labels takes three bytes.
std::size_t glyphCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

const Stroke tickStroke{"#404040", 0.8};

} // namespace

Panel makePanel(double x, double y, double width, double height, Range rx, Range ry) {
    Panel p{x, y, width, height, {}, {}};
    p.sx = LinearScale{rx.lo, rx.hi, x, x + width};
    p.sy = LinearScale{ry.lo, ry.hi, y + height, y};
    return p;
}

void drawPanelFrame(Canvas& canvas, const Panel& panel) {
    canvas.polygon({{panel.x, panel.y},
                    {panel.x + panel.width, panel.y},
                    {panel.x + panel.width, panel.y + panel.height},
                    {panel.x, panel.y + panel.height}},
                   Fill{}, tickStroke);
}

void drawBottomAxis(Canvas& canvas, const Panel& panel, Range r, double fontSize, const AxisTitle& title) {
    const Ticks ticks = niceTicks(r.lo, r.hi, panel.width > 300 ? 6 : 4);
    const std::vector<std::string> labels = tickLabels(ticks);
    const double base = panel.y + panel.height;
    for (std::size_t i = 0; i < ticks.values.size(); ++i) {
        const double x = panel.sx(ticks.values[i]);
        canvas.polyline({{x, base}, {x, base + 4}}, tickStroke);
        canvas.text({x, base + 6 + fontSize}, labels[i], TextStyle{fontSize, Anchor::Middle});
    }
    if (!title.text.empty())
        canvas.text({panel.x + panel.width / 2, base + 12 + 2.3 * fontSize}, title.text,
                    TextStyle{fontSize * 1.15, Anchor::Middle}, title.subscript);
}

void drawLeftAxis(Canvas& canvas, const Panel& panel, Range r, double fontSize, const AxisTitle& title) {
    const Ticks ticks = niceTicks(r.lo, r.hi, panel.height > 300 ? 6 : 4);
    const std::vector<std::string> labels = tickLabels(ticks);
    std::size_t longest = 0;
    for (std::size_t i = 0; i < ticks.values.size(); ++i) {
        const double y = panel.sy(ticks.values[i]);
        longest = std::max(longest, glyphCount(labels[i]));
        canvas.polyline({{panel.x - 4, y}, {panel.x, y}}, tickStroke);
        canvas.text({panel.x - 7, y + fontSize * 0.35}, labels[i], TextStyle{fontSize, Anchor::End});
    }
    if (!title.text.empty()) {
        const double x = panel.x - 12 - 0.6 * fontSize * double(longest) - 0.3 * fontSize;
        canvas.text({x, panel.y + panel.height / 2}, title.text, TextStyle{fontSize * 1.15, Anchor::Middle, "#202020", 90},
                    title.subscript);
    }
}

} // namespace zregion::cli
