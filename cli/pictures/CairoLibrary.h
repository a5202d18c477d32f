#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

namespace zregion::cli {

// The Cairo functions the pictures call, listed once: the table below holds
// one pointer for each.
#define ZREGION_CAIRO_FUNCTIONS(X)                                                                              \
    X(cairo_arc) X(cairo_clip) X(cairo_close_path) X(cairo_create) X(cairo_destroy) X(cairo_fill_preserve)                    \
    X(cairo_image_surface_create) X(cairo_line_to) X(cairo_move_to) X(cairo_new_path) X(cairo_paint)            \
    X(cairo_paint_with_alpha) X(cairo_pdf_surface_create_for_stream) X(cairo_pop_group_to_source)               \
    X(cairo_push_group) X(cairo_rectangle) X(cairo_rel_move_to) X(cairo_restore) X(cairo_rotate) X(cairo_save) X(cairo_scale)      \
    X(cairo_select_font_face) X(cairo_set_fill_rule) X(cairo_set_font_size) X(cairo_set_line_join) X(cairo_set_line_width)             \
    X(cairo_set_source_rgb) X(cairo_set_source_rgba) X(cairo_show_page) X(cairo_show_text) X(cairo_status)      \
    X(cairo_status_to_string) X(cairo_stroke_preserve) X(cairo_surface_destroy) X(cairo_surface_finish)         \
    X(cairo_surface_flush) X(cairo_surface_status) X(cairo_surface_write_to_png_stream) X(cairo_text_extents)  \
    X(cairo_translate)

// Cairo, loaded the first time a PNG or PDF picture is drawn rather than
// when the tool starts: loading it and the libraries it needs costs a few
// milliseconds, more than a small region takes to compute.
struct CairoLibrary {
#define ZREGION_CAIRO_POINTER(name) decltype(&::name) name = nullptr;
    ZREGION_CAIRO_FUNCTIONS(ZREGION_CAIRO_POINTER)
#undef ZREGION_CAIRO_POINTER
};

// The loaded library; throws std::runtime_error when it or one of its functions is missing.
const CairoLibrary& cairoLibrary();

} // namespace zregion::cli
