/*
 * Runs the tool in its depth mode, from reading the files to the CSV table and the feedback line.
 * runDepthTool reads the data, then the points unless they are the data themselves, and checks
 * labels and dimensions before the computation. Failures leave as exceptions, and the output is
 * written and committed after the depths are known to be good.
 */
#include "command/DepthRun.h"

#include "command/ToolRun.h"
#include "depth/ZonoidDepth.h"
#include "files/PendingFile.h"
#include "reading/StrictReader.h"
#include "reading/VisibleText.h"
#include "wording/NumberText.h"
#include "wording/RunMessages.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace zregion::cli {
namespace {

std::string shownName(const std::string& path) { return visibleText(path == "-" ? "standard input" : path); }

// A field that holds a separator, a quote or a line break, or starts or ends
// with a blank, is quoted, with its quotes doubled.
std::string csvField(const std::string& text) {
    // The empty test comes first because front() and back() need a character. As an example, a"b
    // becomes "a""b".
    const bool plain = text.find_first_of(",\"\r\n") == std::string::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The points' own column names, else the data's, else --labels, else x1, x2, ...
std::vector<std::string> headerNames(const ToolOptions& o, const Sample& points, const Sample& data) {
    std::vector<std::string> names = !o.labels.empty() ? o.labels : !points.columns.empty() ? points.columns : data.columns;
    // By this test --labels come first, then the points' columns, then the data's. A list of the
    // wrong length, an empty one included, gives way to x1, x2 and so on.
    if (names.size() != std::size_t(points.d)) {
        names.clear();
        for (std::int32_t k = 0; k < points.d; ++k) names.push_back("x" + std::to_string(k + 1));
    }
    return names;
}

// Row i pairs point i with depth i, so the depths must be in the order of the points. A comma
// follows each coordinate because the depth closes the row.
std::string depthTable(const std::vector<std::string>& names, const Sample& points, const std::vector<double>& depths) {
    std::ostringstream os;
    for (const std::string& name : names) os << csvField(name) << ',';
    os << "depth\n";
    for (std::size_t i = 0; i < depths.size(); ++i) {
        for (double c : points.points[i]) os << shortestText(c) << ',';
        os << shortestText(depths[i]) << '\n';
    }
    return os.str();
}

void requireLabelsFit(const ToolOptions& o, std::int32_t d) {
    if (!o.labels.empty() && o.labels.size() != std::size_t(d))
        throw UsageError("--labels gives " + std::to_string(o.labels.size()) + " names for the d = " +
                         std::to_string(d) + " coordinates");
}

// Bad rows are the input's fault (exit code 2); data without an inside are the computation's (1).
[[noreturn]] void refuse(const DepthResult& r, std::size_t d) {
    const std::string text = depthFailureText(r, d);
    if (r.status == DepthStatus::DimensionMismatch || r.status == DepthStatus::NotFinite) throw UsageError(text);
    throw ComputationError(text);
}

void printFeedback(std::size_t m, const Sample& data, const std::vector<double>& depths, double seconds,
                   const std::string& target) {
    std::size_t outside = 0;
    // An exact comparison with 0, the depth that stands for a point outside the hull.
    for (double depth : depths) outside += depth == 0;
    char time[32];
    std::snprintf(time, sizeof time, "%.3g s", seconds);
    // Goes to standard error, so a table on standard output stays plain CSV.
    std::cerr << "zregion: depth of " << m << (m == 1 ? " point" : " points") << " against " << data.n
              << " data points in d = " << data.d << ", " << outside << " outside the data's hull, " << time << " -> "
              << (target == "-" ? std::string("standard output") : visibleText(target)) << "\n";
}

} // namespace

int runDepthTool(const ToolOptions& o) {
    const StrictReadOptions dataRead{true, false, o.columns, o.dropMissing};
    const StrictSample data = readSampleFile(o.dataFile, dataRead);
    // The word wins over a file of that name; "./self" still reaches the file.
    const bool self = o.depthPoints == "self";
    // Copies the data's settings, so --columns and --drop-missing apply to the points as well.
    StrictReadOptions pointRead = dataRead;
    pointRead.anyPointCount = true;
    const StrictSample points = self ? data : readSampleFile(o.depthPoints, pointRead);
    requireLabelsFit(o, points.sample.d);
    const std::size_t d = std::size_t(data.sample.d);
    if (points.sample.d != data.sample.d)
        throw UsageError(pointFileDimensionText(shownName(o.depthPoints), std::size_t(points.sample.d),
                                                shownName(o.dataFile), d));
    // Without -o the table goes to standard output, unlike a region, which has a default file
    // name.
    PendingFile file(o.output.empty() ? "-" : o.output);
    // The time covers the depth computation alone, not reading or writing.
    const auto start = std::chrono::steady_clock::now();
    const DepthResult r = zonoidDepths(points.sample.points, data.sample.points, d, {.threads = o.threads});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Must stand before the write: refuse does not return, so a failed run never reaches write or
    // commit.
    if (r.status != DepthStatus::Ok) refuse(r, d);
    file.write(depthTable(headerNames(o, points.sample, data.sample), points.sample, r.depths));
    file.commit();
    if (!o.quiet) printFeedback(r.depths.size(), data.sample, r.depths, seconds, file.target());
    return 0;
}

} // namespace zregion::cli
