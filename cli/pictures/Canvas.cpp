/*
 * Chooses the class behind a picture: SvgCanvas for SVG, and CairoCanvas, which loads Cairo, for
 * PNG and PDF.
 */
#include "pictures/Canvas.h"

#include "pictures/CairoCanvas.h"
#include "pictures/SvgCanvas.h"

namespace zregion::cli {

std::unique_ptr<Canvas> makeCanvas(PictureKind kind, double width, double height) {
    if (kind == PictureKind::Svg) return std::make_unique<SvgCanvas>(width, height);
    return std::make_unique<CairoCanvas>(kind, width, height);
}

} // namespace zregion::cli
