#include "pictures/ConvexHull2D.h"
#include "pictures/PlotFrame.h"
#include "pictures/RegionPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zregion::cli {
namespace {

using Vec3 = std::array<double, 3>;

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec3 unit(Vec3 v) {
    const double len = std::sqrt(dot(v, v));
    if (len > 0)
        for (double& c : v) c /= len;
    return v;
}

// An orthographic view from azimuth and elevation: right, up and the direction towards the viewer.
struct View {
    Vec3 right, up, toward;
};

View obliqueView(double azimuthDegrees, double elevationDegrees) {
    const double a = azimuthDegrees * M_PI / 180, e = elevationDegrees * M_PI / 180;
    return View{{-std::sin(a), std::cos(a), 0},
                {-std::sin(e) * std::cos(a), -std::sin(e) * std::sin(a), std::cos(e)},
                {std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)}};
}

// The data box mapped onto the cube [-1, 1]^3, so every coordinate gets the same room.
struct Box {
    std::array<Range, 3> range;
    double toCube(std::size_t i, double v) const {
        return 2 * (v - range[i].lo) / (range[i].hi - range[i].lo) - 1;
    }
    Vec3 toCube(const std::vector<double>& x) const { return {toCube(0, x[0]), toCube(1, x[1]), toCube(2, x[2])}; }
    double halfWidth(std::size_t i) const { return (range[i].hi - range[i].lo) / 2; }
};

struct Screen {
    View view;
    double scale = 1, cx = 0, cy = 0;
    Point2 operator()(const Vec3& p) const { return {cx + scale * dot(p, view.right), cy - scale * dot(p, view.up)}; }
};

std::vector<Point2> onScreen(const Screen& screen, const std::vector<Vec3>& corners) {
    std::vector<Point2> points;
    for (const Vec3& c : corners) points.push_back(screen(c));
    return points;
}

std::array<int, 3> rgbOf(const std::string& hex) {
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(hex.c_str(), "#%02x%02x%02x", &r, &g, &b);
    return {int(r), int(g), int(b)};
}

// Lambert shading between a dark and a light tint of the region's colour.
std::string shaded(const std::string& base, double light) {
    const std::array<int, 3> c = rgbOf(base);
    char buffer[8];
    int out[3];
    for (int i = 0; i < 3; ++i) {
        const double dark = 0.4 * c[i], bright = c[i] + 0.6 * (255 - c[i]);
        out[i] = int(std::lround(dark + (bright - dark) * light));
    }
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", out[0], out[1], out[2]);
    return buffer;
}

struct SolidScene {
    const std::vector<std::vector<double>>& data;
    const std::vector<const Polytope*>& regions;
    const std::vector<std::string>& columns;
    Box box;
    Screen screen;
    Vec3 light;
};

std::vector<Point2> silhouette(const SolidScene& s, std::size_t r) {
    std::vector<Point2> projected;
    for (const auto& v : s.regions[r]->vertices) projected.push_back(s.screen(s.box.toCube(v)));
    return convexHull(projected);
}

// The faces of one region that face the viewer: of a convex solid seen along
// parallel lines, those are all that can be seen. An outer region shows as a
// translucent ring around the silhouette of the next one, which is cut out
// of it: seen through the outer layers, the inner colours would mix into
// others than the legend's.
void drawFaces(Canvas& canvas, const SolidScene& s, std::size_t r) {
    const Polytope& p = *s.regions[r];
    const std::string colour = regionColour(r);
    const std::size_t m = s.regions.size();
    const double opacity = r + 1 == m ? 0.88 : 0.34;
    // The faces are opaque inside a layer that is translucent as a whole, so
    // neighbouring faces neither leave seams nor darken where they overlap.
    canvas.beginLayer(opacity, r + 1 < m ? silhouette(s, r + 1) : std::vector<Point2>{});
    for (const PolytopeFace& f : p.faces) {
        if (f.vertices.size() < 3) continue;
        Vec3 normal{};
        for (std::size_t i = 0; i < 3; ++i) normal[i] = f.normal[i] * s.box.halfWidth(i);
        normal = unit(normal);
        if (dot(normal, s.screen.view.toward) <= 0) continue;
        std::vector<Vec3> corners;
        for (std::size_t v : f.vertices) corners.push_back(s.box.toCube(p.vertices[v]));
        const std::string fill = shaded(colour, 0.25 + 0.75 * std::max(0.0, dot(normal, s.light)));
        canvas.polygon(onScreen(s.screen, corners), Fill{fill}, Stroke{fill, 0.6});
    }
    canvas.endLayer();
}

// The outline of the solid in its own colour, drawn over everything: the
// translucent layers in front of an inner region would otherwise blur it.
void drawSilhouette(Canvas& canvas, const SolidScene& s, std::size_t r) {
    const std::vector<Point2> hull = silhouette(s, r);
    if (hull.size() >= 3) canvas.polygon(hull, Fill{}, Stroke{regionColour(r), 1.3});
}

// Where a data point stands among the drawn surfaces, in painter's order
// (the front faces of the regions, innermost first): a point goes after every
// surface that lies behind it along the line of sight, and layer 0 is behind
// all of them.
std::size_t layerOfPoint(const SolidScene& s, const std::vector<double>& x) {
    Vec3 sight{};
    for (std::size_t i = 0; i < 3; ++i) sight[i] = s.screen.view.toward[i] * s.box.halfWidth(i);
    const std::size_t m = s.regions.size();
    std::size_t layer = 0;
    for (std::size_t r = 0; r < m; ++r) {
        double enter = -std::numeric_limits<double>::infinity(), leave = -enter;
        for (const PolytopeFace& f : s.regions[r]->faces) {
            double height = -f.offset, rate = 0;
            for (std::size_t i = 0; i < 3; ++i) {
                height += f.normal[i] * x[i];
                rate += f.normal[i] * sight[i];
            }
            if (rate > 0) leave = std::min(leave, -height / rate);
            else if (rate < 0) enter = std::max(enter, -height / rate);
            else if (height > 0) leave = -std::numeric_limits<double>::infinity();
        }
        if (!(enter < leave)) continue;
        if (leave < 0) layer = std::max(layer, m - r);
    }
    return layer;
}

void drawPoints(Canvas& canvas, const SolidScene& s, const std::vector<std::size_t>& indices) {
    const Fill fill{dataColour(), std::min(0.85, 1.3 * dataOpacity(s.data.size()))};
    for (std::size_t k : indices) {
        const Vec3 c = s.box.toCube(s.data[k]);
        // Nearer points are drawn a little larger, a cue to depth that costs no colour.
        const double radius = 1.2 + 0.5 * (dot(c, s.screen.view.toward) + 1.7) / 1.7;
        canvas.circle(s.screen(c), radius, fill);
    }
}

std::vector<double> cubeTicks(const Box& box, std::size_t axis, Ticks& ticks) {
    ticks = niceTicks(box.range[axis].lo, box.range[axis].hi, 5);
    std::vector<double> positions;
    for (double t : ticks.values) positions.push_back(box.toCube(axis, t));
    return positions;
}

Vec3 along(std::size_t axis, double value, std::size_t a, double va, std::size_t b, double vb) {
    Vec3 p{};
    p[axis] = value;
    p[a] = va;
    p[b] = vb;
    return p;
}

// The three far walls of the box with a grid at the ticks, as the backdrop of the solid.
void drawPanes(Canvas& canvas, const SolidScene& s) {
    for (std::size_t k = 0; k < 3; ++k) {
        const double wall = s.screen.view.toward[k] > 0 ? -1 : 1;
        const std::size_t a = (k + 1) % 3, b = (k + 2) % 3;
        canvas.polygon(onScreen(s.screen, {along(k, wall, a, -1, b, -1), along(k, wall, a, 1, b, -1),
                                           along(k, wall, a, 1, b, 1), along(k, wall, a, -1, b, 1)}),
                       Fill{"#f3f3f3"}, Stroke{"#b8b8b8", 0.6});
        for (std::size_t g : {a, b}) {
            const std::size_t other = g == a ? b : a;
            Ticks ticks;
            for (double t : cubeTicks(s.box, g, ticks))
                canvas.polyline(onScreen(s.screen, {along(k, wall, g, t, other, -1), along(k, wall, g, t, other, 1)}),
                                Stroke{"#dadada", 0.6});
        }
    }
}

Anchor anchorFor(double dx, double length) {
    if (dx < -0.35 * length) return Anchor::End;
    if (dx > 0.35 * length) return Anchor::Start;
    return Anchor::Middle;
}

// Ticks on one edge of the box parallel to the axis, pointing away from the box along `outward`.
void drawCubeAxis(Canvas& canvas, const SolidScene& s, std::size_t axis, const Vec3& edge, const Vec3& outward) {
    const double labelSize = 11, titleSize = 14;
    Ticks ticks;
    const std::vector<double> positions = cubeTicks(s.box, axis, ticks);
    const std::vector<std::string> labels = tickLabels(ticks);
    const Point2 o0 = s.screen({0, 0, 0}), o1 = s.screen(outward);
    const double dx = o1.x - o0.x, length = std::hypot(o1.x - o0.x, o1.y - o0.y);
    const Anchor anchor = anchorFor(dx, length);
    auto at = [&](double t, double away) {
        Vec3 p = edge;
        p[axis] = t;
        for (std::size_t i = 0; i < 3; ++i) p[i] += away * outward[i];
        return p;
    };
    double widest = 0;
    std::vector<Point2> placed;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        canvas.polyline(onScreen(s.screen, {at(positions[i], 0), at(positions[i], 0.05)}), Stroke{"#404040", 0.8});
        const Point2 label = s.screen(at(positions[i], 0.11));
        canvas.text({label.x, label.y + 4}, labels[i], TextStyle{labelSize, anchor});
        widest = std::max(widest, textWidth(labels[i], labelSize));
        placed.push_back(label);
    }
    const AxisTitle name = axisTitle(s.columns, axis);
    const Point2 middle = s.screen(at(0, 0.11));
    if (axis == 2) {
        // Upright along the axis, beyond its widest label: the glyphs stand to the left of the baseline.
        const double left = middle.x - (anchor == Anchor::End ? widest : anchor == Anchor::Middle ? widest / 2 : 0);
        canvas.text({left - 0.3 * titleSize - 6, middle.y}, name.text, TextStyle{titleSize, Anchor::Middle, "#202020", 90},
                    name.subscript);
        return;
    }
    Point2 title = s.screen(at(0, 0.36));
    title.y += 5;
    // Beside an axis whose labels stand off sideways and downwards, a centred title would straddle the middle
    // label; anchored as the labels are it stays clear. Straight beside an axis it fits between two labels.
    Anchor titleAnchor = std::abs(dx) > 0.9 * length ? Anchor::Middle : anchor;
    // A title beside the labels clears every label on its line.
    const double titleWidth = textWidth(name.text + name.subscript, titleSize);
    const double titleLeft = titleAnchor == Anchor::Start ? 0 : titleAnchor == Anchor::Middle ? titleWidth / 2 : titleWidth;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (std::abs(placed[i].y + 4 - title.y) > 0.5 * (labelSize + titleSize)) continue;
        const double width = textWidth(labels[i], labelSize);
        if (anchor == Anchor::Start) title.x = std::max(title.x, placed[i].x + width + 8 + titleLeft);
        if (anchor == Anchor::End) title.x = std::min(title.x, placed[i].x - width - 8 - (titleWidth - titleLeft));
    }
    if (titleAnchor == Anchor::Middle && anchor == Anchor::Middle) title.y = std::max(title.y, middle.y + 4 + 1.4 * titleSize);
    canvas.text(title, name.text, TextStyle{titleSize, titleAnchor}, name.subscript);
}

// x1 and x2 on the floor's near edges, x3 on the vertical edge at the left of the silhouette.
void drawCubeAxes(Canvas& canvas, const SolidScene& s) {
    const Vec3& v = s.screen.view.toward;
    const double s0 = v[0] > 0 ? 1 : -1, s1 = v[1] > 0 ? 1 : -1, floor = v[2] > 0 ? -1 : 1;
    drawCubeAxis(canvas, s, 0, {0, s1, floor}, {0, s1, 0});
    drawCubeAxis(canvas, s, 1, {s0, 0, floor}, {s0, 0, 0});
    const Vec3 cornerA{s0, -s1, 0}, cornerB{-s0, s1, 0};
    const Vec3 corner = s.screen(cornerA).x < s.screen(cornerB).x ? cornerA : cornerB;
    const Vec3 outX{corner[0], 0, 0}, outY{0, corner[1], 0};
    const Vec3 outward = s.screen(outX).x < s.screen(outY).x ? outX : outY;
    drawCubeAxis(canvas, s, 2, corner, outward);
}

Screen fitCube(const View& view, double x, double y, double width, double height) {
    Screen screen{view, 1, 0, 0};
    double loX = 1e300, hiX = -1e300, loY = 1e300, hiY = -1e300;
    for (int c = 0; c < 8; ++c) {
        const Point2 p = screen({c & 1 ? 1.0 : -1.0, c & 2 ? 1.0 : -1.0, c & 4 ? 1.0 : -1.0});
        loX = std::min(loX, p.x), hiX = std::max(hiX, p.x), loY = std::min(loY, p.y), hiY = std::max(hiY, p.y);
    }
    screen.scale = std::min(width / (hiX - loX), height / (hiY - loY));
    screen.cx = x + width / 2 - screen.scale * (loX + hiX) / 2;
    screen.cy = y + height / 2 - screen.scale * (loY + hiY) / 2;
    return screen;
}

} // namespace

void solidPicture(Canvas& canvas, const PictureContent& content, double width, double height) {
    // The left margin holds the vertical axis's labels and its upright title.
    const double legendWidth = 110, margin = 62, left = 100;
    const std::vector<std::vector<double>>& data = content.data;
    Box box;
    for (std::size_t i = 0; i < 3; ++i) box.range[i] = paddedRange(coordinateColumn(data, i), 0.05);
    const View view = obliqueView(-58, 24);
    const Screen screen = fitCube(view, left, margin * 0.6, width - legendWidth - left - margin, height - 1.6 * margin);
    // Light from the upper left, behind the viewer: faces turned to the viewer are bright.
    const Vec3 light = unit({-0.45 * view.right[0] + 0.6 * view.up[0] + 0.65 * view.toward[0],
                             -0.45 * view.right[1] + 0.6 * view.up[1] + 0.65 * view.toward[1],
                             -0.45 * view.right[2] + 0.6 * view.up[2] + 0.65 * view.toward[2]});
    const SolidScene scene{data, content.regions.solids, content.columns, box, screen, light};

    const std::size_t m = content.regions.solids.size();
    std::vector<std::vector<std::size_t>> pointsInLayer(m + 1);
    for (std::size_t k = 0; k < data.size(); ++k) pointsInLayer[layerOfPoint(scene, data[k])].push_back(k);

    drawPanes(canvas, scene);
    drawCubeAxes(canvas, scene);
    drawPoints(canvas, scene, pointsInLayer[0]);
    for (std::size_t r = m; r-- > 0;) {
        drawFaces(canvas, scene, r);
        drawPoints(canvas, scene, pointsInLayer[m - r]);
    }
    for (std::size_t r = 0; r < m; ++r) drawSilhouette(canvas, scene, r);
    std::vector<LegendEntry> legend = regionLegend(content.regions.alphas);
    legend.push_back(LegendEntry{"data", dataColour(), true});
    drawLegend(canvas, width - legendWidth, margin * 0.6, legend);
}

} // namespace zregion::cli
