/*
 * Implements the Canvas interface on top of an SvgDocument that collects the text until finish
 * returns it. Layers are open tags in that document, so beginLayer and endLayer must pair up.
 */
#pragma once

#include "pictures/Canvas.h"
#include "pictures/SvgDocument.h"

namespace zregion::cli {

// A self-contained SVG document whose texts stay text, searchable and editable.
class SvgCanvas : public Canvas {
public:
    SvgCanvas(double width, double height) : svg_(width, height) {}

    void polygon(const std::vector<Point2>& corners, const Fill& fill, const Stroke& stroke) override;
    void polyline(const std::vector<Point2>& points, const Stroke& stroke) override;
    void circle(Point2 centre, double radius, const Fill& fill) override;
    void text(Point2 at, const std::string& text, const TextStyle& style, const std::string& subscript) override;
    void beginLayer(double opacity, const std::vector<Point2>& hole) override;
    void endLayer() override;
    std::string finish() override;

private:
    SvgDocument svg_;
    // Number of clip paths written so far; the first hole gets the id "hole1".
    std::size_t clips_ = 0;
};

} // namespace zregion::cli
