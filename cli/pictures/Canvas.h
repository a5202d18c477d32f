#pragma once

#include "pictures/ConvexHull2D.h"

#include <memory>
#include <string>
#include <vector>

namespace zregion::cli {

enum class PictureKind { Svg, Png, Pdf };

// Colours are "#rrggbb"; an empty colour paints nothing.
struct Fill {
    std::string colour;
    double opacity = 1;
};

struct Stroke {
    std::string colour;
    double width = 1;
    double opacity = 1;
};

enum class Anchor { Start, Middle, End };

struct TextStyle {
    double size = 12;
    Anchor anchor = Anchor::Start;
    std::string colour = "#202020";
    double angle = 0;  // degrees, counter-clockwise
};

// What the pictures draw on, in pixels from the top left corner. The same
// drawing code makes every kind of picture: an SVG document written element by
// element (real text, small files), and Cairo's PNG and PDF surfaces.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void polygon(const std::vector<Point2>& corners, const Fill& fill, const Stroke& stroke) = 0;
    virtual void polyline(const std::vector<Point2>& points, const Stroke& stroke) = 0;
    virtual void circle(Point2 centre, double radius, const Fill& fill) = 0;
    // The text at its baseline; a subscript, when given, follows it smaller and lower.
    virtual void text(Point2 at, const std::string& text, const TextStyle& style, const std::string& subscript = "") = 0;
    // What is drawn until endLayer is blended as one with this opacity, so
    // that overlapping shapes inside neither leave seams nor darken; nothing
    // of it shows inside the hole, a polygon, when one is given.
    virtual void beginLayer(double opacity, const std::vector<Point2>& hole = {}) = 0;
    virtual void endLayer() = 0;
    // The picture's bytes.
    virtual std::string finish() = 0;
};

std::unique_ptr<Canvas> makeCanvas(PictureKind kind, double width, double height);

} // namespace zregion::cli
