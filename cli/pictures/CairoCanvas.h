/*
 * Declares the Cairo-backed canvas, which owns one surface and one drawing context from
 * construction to destruction. Copying is deleted, as two canvases would otherwise destroy the
 * same pair.
 */
#pragma once

#include "pictures/CairoLibrary.h"
#include "pictures/Canvas.h"

namespace zregion::cli {

// PNG (drawn at twice the pixel size, for sharp prints and screens) and PDF
// pictures through Cairo.
class CairoCanvas : public Canvas {
public:
    CairoCanvas(PictureKind kind, double width, double height);
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    void polygon(const std::vector<Point2>& corners, const Fill& fill, const Stroke& stroke) override;
    void polyline(const std::vector<Point2>& points, const Stroke& stroke) override;
    void circle(Point2 centre, double radius, const Fill& fill) override;
    void text(Point2 at, const std::string& text, const TextStyle& style, const std::string& subscript) override;
    void beginLayer(double opacity, const std::vector<Point2>& hole) override;
    void endLayer() override;
    std::string finish() override;

private:
    void setColour(const std::string& colour, double opacity);
    // Leaves its outline as the context's current path, for paint to use and clear.
    void path(const std::vector<Point2>& points, bool closed);
    void paint(const Fill& fill, const Stroke& stroke);
    double textWidth(const std::string& text, double size);

    // Refers to the table that lives as long as the process, so it never dangles.
    const CairoLibrary& lib_;
    PictureKind kind_;
    std::string bytes_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    // What endLayer needs and Cairo's group does not carry; the innermost open layer is last.
    struct Layer {
        double opacity = 1;
        std::vector<Point2> hole;
    };
    std::vector<Layer> layers_;
    // In the caller's units, before PNG scaling.
    double width_ = 0, height_ = 0;
};

} // namespace zregion::cli
