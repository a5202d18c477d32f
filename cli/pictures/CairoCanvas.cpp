/*
 * Draws through Cairo's function table onto an image surface for PNG or a stream surface for PDF.
 * Shapes set a current path and then paint it; text places itself with a temporary transformation.
 * Layers are Cairo groups, with their opacity and hole kept on a parallel stack until endLayer
 * blends them. The encoded picture gathers in bytes_, which finish hands over, so finish comes
 * last.
 */
#include "pictures/CairoCanvas.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps the fonts it found for the life of the process; that is a
// cache, not a leak of ours, and sanitized builds would otherwise fail at exit.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace zregion::cli {
namespace {

// A 400 by 300 picture becomes an 800 by 600 image; callers keep using the unscaled coordinates.
constexpr double pngScale = 2;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void requireSuccess(const CairoLibrary& lib, cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cannot draw the picture: ") + lib.cairo_status_to_string(status));
}

} // namespace

CairoCanvas::CairoCanvas(PictureKind kind, double width, double height)
    : lib_(cairoLibrary()), kind_(kind), width_(width), height_(height) {
    if (kind == PictureKind::Pdf) {
        // The surface keeps the address of bytes_, so the canvas must stay where it is while the
        // surface lives.
        surface_ = lib_.cairo_pdf_surface_create_for_stream(appendBytes, &bytes_, width, height);
    } else {
        // Rounding up keeps the last partial pixel: a width of 100.3 gives 200.6, hence 201.
        surface_ = lib_.cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::ceil(width * pngScale)),
                                              int(std::ceil(height * pngScale)));
    }
    cr_ = lib_.cairo_create(surface_);
    // A context made on a failed surface carries that surface's error, so one check covers both
    // calls.
    requireSuccess(lib_, lib_.cairo_status(cr_));
    if (kind == PictureKind::Png) lib_.cairo_scale(cr_, pngScale, pngScale);
    lib_.cairo_set_source_rgb(cr_, 1, 1, 1);
    lib_.cairo_paint(cr_);
    lib_.cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    lib_.cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

// Destroying an unfinished PDF surface can still append to bytes_, which is alive until this body
// ends.
CairoCanvas::~CairoCanvas() {
    if (cr_) lib_.cairo_destroy(cr_);
    if (surface_) lib_.cairo_surface_destroy(surface_);
}

// "#ff8000" reads as 255, 128, 0 and becomes about 1, 0.5, 0. Parts that cannot be read stay 0.
void CairoCanvas::setColour(const std::string& colour, double opacity) {
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(colour.c_str(), "#%02x%02x%02x", &r, &g, &b);
    lib_.cairo_set_source_rgba(cr_, r / 255.0, g / 255.0, b / 255.0, opacity);
}

void CairoCanvas::path(const std::vector<Point2>& points, bool closed) {
    lib_.cairo_new_path(cr_);
    // With no current point, cairo_line_to acts as a move, so the first point needs no special
    // case.
    for (const Point2& p : points) lib_.cairo_line_to(cr_, p.x, p.y);
    if (closed) lib_.cairo_close_path(cr_);
}

// The stroke goes over the fill, so the inner half of the outline stays visible. Both calls
// preserve the path for the next step, and the last line drops it.
void CairoCanvas::paint(const Fill& fill, const Stroke& stroke) {
    if (!fill.colour.empty()) {
        setColour(fill.colour, fill.opacity);
        lib_.cairo_fill_preserve(cr_);
    }
    if (!stroke.colour.empty()) {
        setColour(stroke.colour, stroke.opacity);
        lib_.cairo_set_line_width(cr_, stroke.width);
        lib_.cairo_stroke_preserve(cr_);
    }
    lib_.cairo_new_path(cr_);
}

void CairoCanvas::polygon(const std::vector<Point2>& corners, const Fill& fill, const Stroke& stroke) {
    path(corners, true);
    paint(fill, stroke);
}

void CairoCanvas::polyline(const std::vector<Point2>& points, const Stroke& stroke) {
    path(points, false);
    paint(Fill{}, stroke);
}

void CairoCanvas::circle(Point2 centre, double radius, const Fill& fill) {
    // Without a new path, the arc would be joined by a line to any current point.
    lib_.cairo_new_path(cr_);
    lib_.cairo_arc(cr_, centre.x, centre.y, radius, 0, 2 * M_PI);
    paint(fill, Stroke{});
}

// Changes the context's font size as a side effect, so text sets the size again before drawing.
// The advance, unlike the inked extent, counts trailing spaces.
double CairoCanvas::textWidth(const std::string& text, double size) {
    lib_.cairo_set_font_size(cr_, size);
    cairo_text_extents_t extents;
    lib_.cairo_text_extents(cr_, text.c_str(), &extents);
    return extents.x_advance;
}

void CairoCanvas::text(Point2 at, const std::string& text, const TextStyle& style, const std::string& subscript) {
    const double smaller = style.size * 0.75;
    const double width = textWidth(text, style.size) + (subscript.empty() ? 0 : textWidth(subscript, smaller));
    // For a total width of 40 the text moves back by 20 for Middle, 40 for End and 0 for Start.
    const double shift = style.anchor == Anchor::Middle ? width / 2 : style.anchor == Anchor::End ? width : 0;
    lib_.cairo_save(cr_);
    lib_.cairo_translate(cr_, at.x, at.y);
    // Cairo's positive angles turn clockwise with y pointing down, hence the minus. Moving the
    // origin first makes the text turn about its anchor point.
    lib_.cairo_rotate(cr_, -style.angle * M_PI / 180);
    setColour(style.colour, 1);
    lib_.cairo_set_font_size(cr_, style.size);
    lib_.cairo_move_to(cr_, -shift, 0);
    lib_.cairo_show_text(cr_, text.c_str());
    if (!subscript.empty()) {
        lib_.cairo_set_font_size(cr_, smaller);
        // The current point is at the end of the main text; at size 12 the subscript starts 3.6
        // lower.
        lib_.cairo_rel_move_to(cr_, 0, 0.3 * style.size);
        lib_.cairo_show_text(cr_, subscript.c_str());
    }
    lib_.cairo_restore(cr_);
}

void CairoCanvas::beginLayer(double opacity, const std::vector<Point2>& hole) {
    lib_.cairo_push_group(cr_);
    layers_.push_back(Layer{opacity, hole});
}

// The layer is painted through a clip of the picture less the hole, filled even-odd.
void CairoCanvas::endLayer() {
    // Needs an open layer. The reference points into layers_, so the entry is popped last.
    const Layer& layer = layers_.back();
    // Popping restores the state saved by the push, so it must come before the save below.
    lib_.cairo_pop_group_to_source(cr_);
    lib_.cairo_save(cr_);
    if (layer.hole.size() >= 3) {
        lib_.cairo_new_path(cr_);
        // The rectangle reaches one unit past each edge. A point in the hole lies inside both
        // outlines, an even count, and is left out; elsewhere only the rectangle counts.
        lib_.cairo_rectangle(cr_, -1, -1, width_ + 2, height_ + 2);
        lib_.cairo_move_to(cr_, layer.hole[0].x, layer.hole[0].y);
        for (const Point2& p : layer.hole) lib_.cairo_line_to(cr_, p.x, p.y);
        lib_.cairo_close_path(cr_);
        lib_.cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        lib_.cairo_clip(cr_);
    }
    lib_.cairo_paint_with_alpha(cr_, layer.opacity);
    lib_.cairo_restore(cr_);
    layers_.pop_back();
}

std::string CairoCanvas::finish() {
    while (!layers_.empty()) endLayer();
    if (kind_ == PictureKind::Png) {
        lib_.cairo_surface_flush(surface_);
        requireSuccess(lib_, lib_.cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes_));
    } else {
        lib_.cairo_show_page(cr_);
        // The PDF's bytes are complete only once the surface is finished; the check below then
        // catches errors from writing them.
        lib_.cairo_surface_finish(surface_);
    }
    requireSuccess(lib_, lib_.cairo_surface_status(surface_));
    return std::move(bytes_);
}

} // namespace zregion::cli
