/*
 * Draws measured volume against alpha as one line with a dot at each level, and returns the
 * finished picture as a string. Rows without a known volume are dropped, so with none left only
 * the frame and axes appear.
 */
#include "pictures/ScaleCurve.h"

#include "pictures/PlotFrame.h"

#include <algorithm>
#include <memory>

namespace zregion::cli {

std::string scaleCurvePicture(PictureKind kind, const std::vector<SummaryRow>& rows, std::int32_t d) {
    // Pointers let the rows be sorted without copying them; they stay valid because rows outlives
    // the call.
    std::vector<const SummaryRow*> known;
    for (const SummaryRow& r : rows)
        if (r.measure.known) known.push_back(&r);
    std::sort(known.begin(), known.end(), [](const SummaryRow* a, const SummaryRow* b) { return a->alpha < b->alpha; });
    // The alpha axis spans 0 to 1 whatever the rows hold. The 0 among the volumes keeps the range
    // non-empty and the baseline in view.
    std::vector<double> alphas{0.0, 1.0}, volumes{0.0};
    for (const SummaryRow* r : known) volumes.push_back(r->measure.volume);
    constexpr double width = 640, height = 440, left = 80, top = 30, right = 30, bottom = 60;
    const std::unique_ptr<Canvas> canvas = makeCanvas(kind, width, height);
    const Range rx = paddedRange(alphas), ry = paddedRange(volumes);
    const Panel panel = makePanel(left, top, width - left - right, height - top - bottom, rx, ry);
    drawPanelFrame(*canvas, panel);
    drawBottomAxis(*canvas, panel, rx, 12, AxisTitle{"alpha", ""});
    drawLeftAxis(*canvas, panel, ry, 12, AxisTitle{d == 2 ? "area" : "volume", ""});
    std::vector<Point2> curve;
    for (const SummaryRow* r : known) curve.push_back(panel(r->alpha, r->measure.volume));
    canvas->polyline(curve, Stroke{regionColour(0), 2, 1});
    // Drawn after the line, so the dots lie on top of it.
    for (const Point2& p : curve) canvas->circle(p, 3.5, Fill{regionColour(0), 1});
    return canvas->finish();
}

} // namespace zregion::cli
