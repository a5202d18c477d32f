/*
 * Draws what frames a picture: the legend, the panel border and the two axes, with the colours and
 * opacities they use. A panel holds one scale per axis, built by makePanel, and the axis functions
 * place their ticks through it. Labels are measured with textWidth, an estimate from the character
 * count, so ticks can be thinned and titles placed without asking the canvas. The range handed to
 * an axis should be the one its panel was made from, since the panel keeps only the scales.
 */
#include "pictures/PlotFrame.h"

#include "wording/NumberText.h"
#include "reading/VisibleText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zregion::cli {

std::string regionColour(std::size_t index) {
    static const char* const colours[] = {"#2166ac", "#e08214", "#b2182b", "#1b7837", "#762a83", "#01665e",
                                          "#8c510a", "#c51b7d", "#56b4e9", "#999933", "#cc6677", "#332288"};
    // Indices past the table start over: index 12 has the colour of index 0.
    return colours[index % (sizeof colours / sizeof colours[0])];
}

double dataOpacity(std::size_t points) {
    // The inner maximum avoids dividing by zero. 100 points get 0.6, 73 or fewer the ceiling of
    // 0.7, and 1600 or more the floor of 0.15.
    return std::clamp(6.0 / std::sqrt(double(std::max<std::size_t>(points, 1))), 0.15, 0.7);
}

std::string tint(const std::string& colour, double strength) {
    unsigned c[3] = {0, 0, 0};
    std::sscanf(colour.c_str(), "#%02x%02x%02x", &c[0], &c[1], &c[2]);
    char buffer[8];
    int out[3];
    // Each channel keeps `strength` of its distance from white. At 0.2 the red of #2166ac, 33,
    // becomes 255 - 0.2 * 222 = 210.6, rounded to 211, and the whole colour #d3e0ee.
    for (int i = 0; i < 3; ++i) out[i] = int(std::lround(255 - strength * (255 - double(c[i]))));
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", out[0], out[1], out[2]);
    return buffer;
}

std::string alphaLabel(double alpha) { return "α = " + shortestText(alpha); }

AxisTitle axisTitle(const std::vector<std::string>& columns, std::size_t i) {
    // A name in another encoding than UTF-8 would make the SVG ill-formed and Cairo refuse the text.
    if (i < columns.size() && !columns[i].empty()) return AxisTitle{visibleText(columns[i]), ""};
    // Coordinate 0 without a name reads x with subscript 1.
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
            canvas.polygon({{x, cy - 6}, {x + 12, cy - 6}, {x + 12, cy + 6}, {x, cy + 6}},
                           Fill{tint(e.colour, fillStrength)}, Stroke{e.colour, 1.5});
        canvas.text({x + 19, cy + 4}, e.label, TextStyle{12});
    }
}

namespace {

// Characters, not bytes: the minus sign of negative labels takes three bytes.
std::size_t glyphCount(const std::string& text) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "−1" counts as 2.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

const Stroke tickStroke{"#404040", 0.8};

struct TickSet {
    Ticks ticks;
    std::vector<std::string> labels;
};

// The most ticks, up to `wanted`, whose labels keep `room(a, b)` pixels
// between neighbours; `room` gets the two labels.
template <class Room>
TickSet spacedTicks(Range r, const LinearScale& scale, int wanted, Room room) {
    // Each round asks for one tick fewer and formats again, since another step can change the
    // labels' length. At two wanted ticks the set is returned even if its labels are too close,
    // which ends the loop.
    for (;; --wanted) {
        TickSet set{niceTicks(r.lo, r.hi, wanted), {}};
        set.labels = tickLabels(set.ticks);
        bool apart = true;
        // The distance is absolute because the vertical scale runs backwards.
        for (std::size_t i = 1; i < set.labels.size() && apart; ++i)
            apart = std::fabs(scale(set.ticks.values[i]) - scale(set.ticks.values[i - 1])) >=
                    room(set.labels[i - 1], set.labels[i]);
        if (apart || wanted <= 2) return set;
    }
}

} // namespace

double textWidth(const std::string& text, double fontSize) { return 0.64 * fontSize * double(glyphCount(text)); }

Panel makePanel(double x, double y, double width, double height, Range rx, Range ry) {
    Panel p{x, y, width, height, {}, {}};
    p.sx = LinearScale{rx.lo, rx.hi, x, x + width};
    // Pixel y grows downwards, so the low end of the range maps to the bottom edge.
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

void drawBottomAxis(Canvas& canvas, const Panel& panel, Range r, double fontSize, const AxisTitle& title,
                    double overhang) {
    // Two centred labels need half of each width between their ticks, plus one font size of air.
    const TickSet set = spacedTicks(r, panel.sx, panel.width > 300 ? 6 : 5, [&](const std::string& a, const std::string& b) {
        return (textWidth(a, fontSize) + textWidth(b, fontSize)) / 2 + fontSize;
    });
    const double base = panel.y + panel.height;
    for (std::size_t i = 0; i < set.ticks.values.size(); ++i) {
        const double x = panel.sx(set.ticks.values[i]);
        canvas.polyline({{x, base}, {x, base + 4}}, tickStroke);
        const double half = textWidth(set.labels[i], fontSize) / 2;
        // Only the label is skipped; its tick mark is already drawn.
        if (x - half < panel.x - overhang || x + half > panel.x + panel.width + overhang) continue;
        canvas.text({x, base + 6 + fontSize}, set.labels[i], TextStyle{fontSize, Anchor::Middle});
    }
    if (!title.text.empty())
        canvas.text({panel.x + panel.width / 2, base + 12 + 2.3 * fontSize}, title.text,
                    TextStyle{fontSize * 1.15, Anchor::Middle}, title.subscript);
}

void drawLeftAxis(Canvas& canvas, const Panel& panel, Range r, double fontSize, const AxisTitle& title,
                  double overhang) {
    // Labels above each other need room by height alone, whatever their text.
    const TickSet set = spacedTicks(r, panel.sy, panel.height > 300 ? 6 : 5,
                                    [&](const std::string&, const std::string&) { return 2.2 * fontSize; });
    double longest = 0;
    for (std::size_t i = 0; i < set.ticks.values.size(); ++i) {
        const double y = panel.sy(set.ticks.values[i]);
        canvas.polyline({{panel.x - 4, y}, {panel.x, y}}, tickStroke);
        // Figures stand about 0.36 of the font size above and below the tick.
        const double half = 0.36 * fontSize;
        if (y - half < panel.y - overhang || y + half > panel.y + panel.height + overhang) continue;
        // Left-out labels do not count, so the title moves out only as far as the drawn ones need.
        longest = std::max(longest, textWidth(set.labels[i], fontSize));
        canvas.text({panel.x - 7, y + fontSize * 0.35}, set.labels[i], TextStyle{fontSize, Anchor::End});
    }
    if (!title.text.empty()) {
        const double x = panel.x - 12 - longest - 0.3 * fontSize;
        canvas.text({x, panel.y + panel.height / 2}, title.text, TextStyle{fontSize * 1.15, Anchor::Middle, "#202020", 90},
                    title.subscript);
    }
}

} // namespace zregion::cli
