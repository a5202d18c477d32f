/*
 * Turns the status codes and numbers of a run, a check or a depth query into English sentences.
 * failureText handles the cases that have facts of their own first and otherwise extends the
 * sentence of statusText; warningText picks by the warning's kind and shares the tie and joggle
 * sentences with it. Measured numbers go through snprintf into local buffers, which cut a longer
 * text instead of overrunning, and are copied into the returned string. Point, row and facet
 * indices count from 0 inside and are printed from 1. No state is kept, so the functions can be
 * called in any order.
 */
#include "wording/RunMessages.h"

#include "wording/NumberText.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace zregion {

// The switch has no default, so a compiler can warn when a new status lacks its sentence; the
// return after it catches a value that no case names. The results are string literals, so the
// pointer stays valid and must not be freed.
const char* statusText(RegionStatus status) {
    switch (status) {
    case RegionStatus::Ok: return "ok";
    case RegionStatus::TooFewPoints: return "too few points: the region needs more points than dimensions (n > d)";
    case RegionStatus::DimensionTooSmall: return "the dimension must be at least 2";
    case RegionStatus::DepthOutOfRange: return "the depth level alpha must lie in (0, 1]";
    case RegionStatus::SinglePoint: return "the region is a single point, the mean of the data (n * alpha reaches n)";
    case RegionStatus::ShortCloud: return "the data set holds fewer or other points than it announces";
    case RegionStatus::NotFinite:
        return "a coordinate is infinite or not a number, or beyond 1e300 in magnitude, where a facet's offset could "
               "overflow";
    case RegionStatus::Flat: return "the data do not span d dimensions";
    case RegionStatus::NoFirstFacet:
        return "no first facet found: no d points lie on a hyperplane with the right number of points below it "
               "(ties in the data?)";
    case RegionStatus::TiesMet:
        return "the computation met ties: a facet's hyperplane holds more than d data points";
    case RegionStatus::FacetCheckFailed:
        return "internal failure: the computed region failed its test against the data's support function, so it is "
               "not written";
    case RegionStatus::Drifted:
        return "the single-precision computation lost its way: a facet it found does not split the data as it says";
    case RegionStatus::OutOfMemory: return "out of memory";
    }
    return "unknown status";
}

// The shortest text keeps the level readable: 0.2 gives "alpha 0.2: ", where std::to_string would
// give 0.200000.
std::string levelLabel(double alpha) { return "alpha " + shortestText(alpha) + ": "; }

namespace {

// With both counts above zero only the facets that are not finite are reported, not those off the
// support function. firstFailure counts from 0, so 0 prints as facet 1.
std::string facetCheckText(const FacetOffsetReport& c) {
    char text[256];
    if (c.facetsChecked == 0 && c.notFinite == 0) return "no facet of the result bounds a polytope";
    if (c.notFinite > 0)
        std::snprintf(text, sizeof text,
                      "%zu facets have a normal, offset or vertex that is not finite (the first is facet %zu)",
                      c.notFinite, c.firstFailure + 1);
    else
        std::snprintf(text, sizeof text,
                      "%zu of %zu facets lie off the support function, by up to %.2g of the data's spread (bound %.2g; "
                      "the first is facet %zu)",
                      c.offsetFailures, c.facetsChecked, c.worstDeviation, c.bound, c.firstFailure + 1);
    return text;
}

// A depth level in (0, 1] refused all the same: its weight total is too small to divide by.
std::string tinyDepthText(const RunResult& r) {
    char text[320];
    // numeric_limits<double>::min() is the smallest positive normal value, about 2.23e-308, not
    // the most negative one. With n = 100 and alpha = 1e-311 the product 1e-309 lies below it, and
    // 1 / n prints as 0.01.
    std::snprintf(text, sizeof text,
                  "the depth level is too small: n * alpha = %.3g lies below %.3g, the smallest normal double, so the "
                  "weights 1 / (n * alpha) cannot be computed; every alpha below 1 / n = %.3g gives the same region, "
                  "the convex hull of the data",
                  double(r.n) * r.alpha, std::numeric_limits<double>::min(), 1.0 / double(r.n));
    return text;
}

std::string bytesText(std::size_t bytes) {
    char text[32];
    // The units are decimal: 1500000000 bytes print as "1.50 GB" and 250000000 as "250 MB". Just
    // below the limit, 999999999 rounds to "1000 MB", and less than half a million bytes print as
    // "0 MB".
    if (bytes >= 1000000000)
        std::snprintf(text, sizeof text, "%.2f GB", double(bytes) / 1e9);
    else
        std::snprintf(text, sizeof text, "%.0f MB", double(bytes) / 1e6);
    return text;
}

// The number of facets grows fast with d and changes with alpha, hence the advice.
std::string memoryText(const MemoryShortfall& m) {
    std::string text = "the region does not fit in memory: the computation had " + std::to_string(m.facets) +
                       (m.facets == 1 ? " facet" : " facets");
    // With usedBytes at 0 the memory figures are left out, so the sentence does not claim that 0
    // MB were held.
    if (m.usedBytes > 0) text += " when it held " + bytesText(m.usedBytes) + " of the " + bytesText(m.limitBytes) + " it may use";
    return text + "; try fewer columns or another depth level alpha";
}

} // namespace

// The order of the tests matters. Ties that outlasted a joggle are taken before the plain TiesMet
// case, because tieRefusal would advise the joggle that has just failed. OutOfMemory gets the
// longer text only when r.memory.met is set; otherwise it falls through to statusText like the
// statuses without a case here.
std::string failureText(const RunResult& r, std::string_view remedy) {
    if (r.status == RegionStatus::OutOfMemory && r.memory.met) return memoryText(r.memory);
    if (r.status == RegionStatus::TiesMet && r.joggled)
        return "the data hold ties that a joggle did not break (" + joggleText(r) + ")";
    if (r.status == RegionStatus::TiesMet) return tieRefusal(remedy);
    // The same status covers an alpha outside (0, 1] and one inside it whose product with n is too
    // small. A NaN alpha fails both comparisons and so keeps the general sentence.
    if (r.status == RegionStatus::DepthOutOfRange && r.alpha > 0 && r.alpha <= 1) return tinyDepthText(r);
    std::string text = statusText(r.status);
    if (r.status == RegionStatus::FacetCheckFailed) return text + ": " + facetCheckText(r.facetCheck);
    if (r.status == RegionStatus::Flat)
        text += ": they span " + std::to_string(r.spannedDimension) + " of the d = " + std::to_string(r.d);
    // Flat data can get both additions: with d = 3 and 2 dimensions spanned, "they span 2 of the d
    // = 3" comes first and the tie advice follows it. After a joggle the advice is dropped.
    if (r.tiesFound && !r.joggled)
        text += "; the data hold ties (several points on one hyperplane): try " + std::string(remedy);
    return text;
}

namespace {

// A lines vector that is not empty must have an entry at the index of every point named, as the
// access is unchecked. The index counts from 0, but the line number is printed as stored.
std::string lineText(const std::vector<std::int32_t>& lines, std::int32_t point) {
    return lines.empty() ? "" : " (line " + std::to_string(lines[std::size_t(point)]) + ")";
}

} // namespace

std::string duplicatesText(const std::vector<std::pair<std::int32_t, std::int32_t>>& pairs,
                           const std::vector<std::int32_t>& lines) {
    // Keeps the message short when many points repeat: of 10 pairs eight are named and ", and 2
    // more" follows, while exactly eight get no such ending. The pair (0, 4) reads "point 5
    // repeats point 1".
    constexpr std::size_t shown = 8;
    std::ostringstream os;
    os << pairs.size() << (pairs.size() == 1 ? " duplicated point:" : " duplicated points:");
    for (std::size_t i = 0; i < pairs.size() && i < shown; ++i)
        os << (i ? "," : "") << " point " << pairs[i].second + 1 << lineText(lines, pairs[i].second) << " repeats point "
           << pairs[i].first + 1 << lineText(lines, pairs[i].first);
    if (pairs.size() > shown) os << ", and " << pairs.size() - shown << " more";
    return os.str();
}

// The sentence draws on different arguments by kind: duplicates and joggles are described from r,
// while counted events use w.count. Only the last three kinds put the level label in front; for
// the others alpha has no effect. lines matters to duplicates alone, and remedy to TiesNotVouched
// alone.
std::string warningText(const RunWarning& w, const RunResult& r, double alpha, const std::vector<std::int32_t>& lines,
                        std::string_view remedy) {
    switch (w.kind) {
    case WarningKind::Duplicates: return duplicatesText(r.duplicates, lines);
    case WarningKind::CrowdedFacets:
        return std::to_string(w.count) +
               " facets have more than d data points on their hyperplane: the data hold exact ties, and a joggle "
               "breaks them";
    case WarningKind::TiedRotations:
        return "points met a turning hyperplane at the same time in " + std::to_string(w.count) +
               " rotations: the data hold exact ties";
    case WarningKind::NoFirstFacetFromTies:
        return "no first facet: the data's repeated values tie along every hyperplane tried";
    case WarningKind::Joggled: return joggleText(r);
    case WarningKind::TiesNotVouched: return levelLabel(alpha) + tieRefusal(remedy);
    case WarningKind::ComputedInDouble: return levelLabel(alpha) + fallbackText();
    case WarningKind::VerticesPrintedAlike:
        return levelLabel(alpha) + std::to_string(w.count) +
               " distinct vertices print the same as another one in the six digits of the library's text, which "
               "cannot tell them apart (data far from the origin beside their spread); the default mode, without "
               "--raw, writes every digit";
    }
    return "";
}

// Serves both as a failure and as a warning, so it carries no level label; warningText adds that
// itself. The remedy is made a std::string first, because a string_view does not join to one with
// +.
std::string tieRefusal(std::string_view remedy) {
    return "the data hold ties (several points on one facet's hyperplane, as repeated values or grids give), so the "
           "region may be wrong; rerun with " +
           std::string(remedy);
}

namespace {

// Returns an opening clause for joggleText to continue with the size of the move, hence the "; "
// or ": " at its end. None and Asked leave the switch and share the bare "joggled: ".
std::string joggleCauseText(const RunResult& r) {
    char text[160];
    switch (r.joggleCause) {
    case JoggleCause::Duplicates: return "the data hold duplicated points, which tie: joggled before the computation; ";
    case JoggleCause::RepeatedValues:
        return "the data repeat coordinate values (as rounded data and counts do), which makes ties likely: joggled "
               "before the computation; ";
    case JoggleCause::TieMet:
        std::snprintf(text, sizeof text,
                      "the computation met a tie (more than d data points on one facet's hyperplane) after %zu facets "
                      "and %.3g s: restarted on joggled data; ",
                      r.facetsBeforeTie, r.abandonedSeconds);
        return text;
    case JoggleCause::SearchTieMet:
        std::snprintf(text, sizeof text,
                      "the search for a first facet met a tie (more than d data points on a hyperplane at the "
                      "region's depth) after %.3g s: restarted on joggled data; ",
                      r.abandonedSeconds);
        return text;
    case JoggleCause::NoFirstFacet:
        std::snprintf(text, sizeof text,
                      "the search for a first facet found none after %.3g s, as ties that no coordinate shows "
                      "(a turned grid) make it: restarted on joggled data; ",
                      r.abandonedSeconds);
        return text;
    case JoggleCause::None:
    case JoggleCause::Asked: break;
    }
    return "joggled: ";
}

} // namespace

std::string fallbackText() {
    return "the single-precision walk drifted (a facet failed its double-precision test), so the region was "
           "computed in double precision and rounded to float, as the library does";
}

// A point moves by up to the largest share in each of its d coordinates, so
// in units of each coordinate's range it moves, and the support function of
// the data with it, by up to sqrt(d) times that share: the bound that holds.
std::string joggleText(const RunResult& r) {
    if (!r.joggled) return "";
    char move[200];
    // largestJoggle is printed as an absolute move and joggleFraction as a share of the range.
    // With d = 4 and a share of 1e-06 the bound is sqrt(4) * 1e-06, printed as 2e-06.
    std::snprintf(move, sizeof move,
                  "%.3g (%.2g of its range), and the region is right within sqrt(d) times that share, %.2g of each "
                  "coordinate's range",
                  r.largestJoggle, r.joggleFraction, std::sqrt(double(r.d)) * r.joggleFraction);
    return joggleCauseText(r) + "the largest move of a coordinate is " + move;
}

std::string checkText(const CheckReport& c) {
    char text[256];
    // Two significant digits can hide a narrow miss: a deviation of 1.04e-9 and a bound of 1e-9
    // both print as 1e-09, so a verdict must come from the report's numbers and not from this
    // text.
    std::snprintf(text, sizeof text,
                  "worst deviation %.2g of the data's spread (bound %.2g; offsets %.2g, planes %.2g, containment "
                  "%.2g, %zu directions %.2g)",
                  c.worstDeviation, c.bound, c.offsetDeviation, c.planeDeviation, c.containmentDeviation,
                  c.directionsChecked, c.directionDeviation);
    return text;
}

std::string measureCheckText(const MeasureCheckReport& c) {
    char text[256];
    // The order decides which numbers may be shown: without a comparison, or with a volume beyond
    // the range of a double, the deviations and the bound are left out and only the number of
    // vertices is given.
    if (!c.compared)
        std::snprintf(text, sizeof text, "the volume and barycentre were not compared: qhull could not measure the "
                                         "hull of the %zu vertices", c.vertices);
    else if (c.beyondRange)
        std::snprintf(text, sizeof text, "the volume lies beyond the range of a double, as the hull of the %zu "
                                         "vertices confirms", c.vertices);
    else
        std::snprintf(text, sizeof text,
                      "volume and barycentre against qhull's hull of the %zu vertices: %.2g relative and %.2g of the "
                      "range (bound %.2g)",
                      c.vertices, c.volumeDeviation, c.barycentreDeviation, c.bound);
    return text;
}

std::string depthFailureText(const DepthResult& r, std::size_t d) {
    // The prefix tells a row of the data from a row of the points asked about: row 4 gives "data
    // point 5" or "point 5". It is built before the switch because two cases begin or end on it.
    const std::string row = (r.inData ? "data point " : "point ") + std::to_string(r.row + 1);
    const std::string dims = std::to_string(d);
    switch (r.status) {
    case DepthStatus::Ok: return "ok";
    case DepthStatus::NoDimension: return "the dimension must be at least 1";
    case DepthStatus::DimensionMismatch:
        return row + " has " + std::to_string(r.rowDimension) + " coordinates, but the data have d = " + dims;
    case DepthStatus::NotFinite: return "a coordinate of " + row + " is infinite or not a number";
    case DepthStatus::TooFewPoints:
        return "too few data points: the depth needs more data points than dimensions (n > d = " + dims + ")";
    case DepthStatus::Flat:
        return "the data do not span d dimensions: they span " + std::to_string(r.spannedDimension) + " of the d = " + dims;
    case DepthStatus::NotSolved:
        return "internal failure: the depth program of point " + std::to_string(r.row + 1) +
               " did not reach its optimum";
    case DepthStatus::OutOfMemory: return "out of memory";
    }
    return "unknown status";
}

// The points' file and dimension come before those of the data. Swapping the two names would blame
// the wrong file, and the compiler cannot notice, since both are strings.
std::string pointFileDimensionText(const std::string& pointsName, std::size_t pointDimension,
                                   const std::string& dataName, std::size_t d) {
    return pointsName + " holds points of " + std::to_string(pointDimension) + " coordinates, but the data in " +
           dataName + " have d = " + std::to_string(d);
}

// Names no file, unlike pointFileDimensionText: 2 against 3 gives "the points have 2 coordinates,
// but the region has d = 3".
std::string membershipDimensionText(std::size_t pointDimension, std::size_t d) {
    return "the points have " + std::to_string(pointDimension) + " coordinates, but the region has d = " +
           std::to_string(d);
}

} // namespace zregion
