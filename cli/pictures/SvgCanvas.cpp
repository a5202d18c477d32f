/*
 * Turns drawing calls into SVG elements, written at once in call order, so later shapes cover
 * earlier ones. The helpers translate colours, strokes and anchors into attributes, and
 * SvgDocument does the writing and nesting. Each beginLayer opens a group that endLayer must
 * close.
 */
#include "pictures/SvgCanvas.h"

namespace zregion::cli {
namespace {

// Builds the form the points attribute takes: (1, 2) and (3.5, 4) give "1,2 3.5,4".
std::string pointList(const std::vector<Point2>& points) {
    std::string s;
    for (const Point2& p : points) s += px(p.x) + ',' + px(p.y) + ' ';
    if (!s.empty()) s.pop_back();
    return s;
}

void addFill(Attributes& a, const Fill& fill) {
    // An empty colour must be written as "none", because SVG fills a shape in black when the
    // attribute is absent.
    a.emplace_back("fill", fill.colour.empty() ? "none" : fill.colour);
    if (!fill.colour.empty() && fill.opacity < 1) a.emplace_back("fill-opacity", px(fill.opacity));
}

void addStroke(Attributes& a, const Stroke& stroke) {
    // No attribute is needed here, since SVG draws no stroke by default.
    if (stroke.colour.empty()) return;
    a.emplace_back("stroke", stroke.colour);
    a.emplace_back("stroke-width", px(stroke.width));
    a.emplace_back("stroke-linejoin", "round");
    if (stroke.opacity < 1) a.emplace_back("stroke-opacity", px(stroke.opacity));
}

const char* anchorName(Anchor a) {
    switch (a) {
    case Anchor::Middle: return "middle";
    case Anchor::End: return "end";
    default: return "start";
    }
}

} // namespace

void SvgCanvas::polygon(const std::vector<Point2>& corners, const Fill& fill, const Stroke& stroke) {
    Attributes a{{"points", pointList(corners)}};
    addFill(a, fill);
    addStroke(a, stroke);
    svg_.element("polygon", a);
}

void SvgCanvas::polyline(const std::vector<Point2>& points, const Stroke& stroke) {
    Attributes a{{"points", pointList(points)}, {"fill", "none"}};
    addStroke(a, stroke);
    svg_.element("polyline", a);
}

void SvgCanvas::circle(Point2 centre, double radius, const Fill& fill) {
    Attributes a{{"cx", px(centre.x)}, {"cy", px(centre.y)}, {"r", px(radius)}};
    addFill(a, fill);
    svg_.element("circle", a);
}

void SvgCanvas::text(Point2 at, const std::string& text, const TextStyle& style, const std::string& subscript) {
    Attributes a{{"font-size", px(style.size)}, {"fill", style.colour}};
    if (style.anchor != Anchor::Start) a.emplace_back("text-anchor", anchorName(style.anchor));
    // SVG turns clockwise for positive angles, as y points down, so the sign is flipped: an angle
    // of 90 becomes rotate(-90 x y), text reading upwards, turned about its own anchor point.
    if (style.angle != 0)
        a.emplace_back("transform", "rotate(" + px(-style.angle) + ' ' + px(at.x) + ' ' + px(at.y) + ")");
    // SvgDocument::text writes markup unescaped, so both strings are escaped here, before the
    // tspan is put around the subscript.
    std::string markup = escapeXml(text);
    if (!subscript.empty()) markup += "<tspan dy=\"0.3em\" font-size=\"75%\">" + escapeXml(subscript) + "</tspan>";
    svg_.text(at.x, at.y, markup, a);
}

// The hole is cut by a clip path of the whole plane less the polygon, filled even-odd.
void SvgCanvas::beginLayer(double opacity, const std::vector<Point2>& hole) {
    Attributes g{{"opacity", px(opacity)}};
    if (hole.size() >= 3) {
        // A fresh number per hole keeps the ids distinct, so a group refers to its own clip path.
        const std::string id = "hole" + std::to_string(++clips_);
        svg_.open("clipPath", {{"id", id}});
        std::string d = "M-1e5,-1e5 H1e5 V1e5 H-1e5 Z M";
        for (const Point2& p : hole) d += px(p.x) + ',' + px(p.y) + ' ';
        svg_.element("path", {{"d", d + "Z"}, {"clip-rule", "evenodd"}});
        // The clip path is closed before the group opens, which leaves the group as the innermost
        // open tag for endLayer.
        svg_.close();
        g.emplace_back("clip-path", "url(#" + id + ")");
    }
    svg_.open("g", g);
}

void SvgCanvas::endLayer() { svg_.close(); }

std::string SvgCanvas::finish() { return svg_.finish(); }

} // namespace zregion::cli
