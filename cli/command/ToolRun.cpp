#include "command/ToolRun.h"

#include "reading/ColumnNames.h"
#include "data/DatWriter.h"
#include "command/MeasureCheck.h"
#include "data/FacetCountGuess.h"
#include "writing/DatFacetSink.h"
#include "writing/JsonFacetSink.h"
#include "writing/JsonWriter.h"
#include "writing/MeshWriter.h"
#include "wording/NumberText.h"
#include "files/PendingFile.h"
#include "command/ProgressLine.h"
#include "writing/RegionReport.h"
#include "wording/RunMessages.h"
#include "reading/StrictReader.h"
#include "reading/VisibleText.h"
#include "pictures/RegionPicture.h"
#include "pictures/ScaleCurve.h"
#include "run/VertexCounter.h"
#include "run/RegionRun.h"
#include "check/RegionCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

namespace zregion::cli {
namespace {

void requireFormatFits(const ToolOptions& o, std::int32_t d, std::size_t levels) {
    if ((o.format == OutputFormat::Off || o.format == OutputFormat::Obj) && d != 3)
        throw UsageError(std::string("--format ") + formatName(o.format) + " describes a polyhedron and needs d = 3; the data have d = " +
                         std::to_string(d));
    if (!o.plot.empty() && o.plot == o.output)
        throw UsageError("the picture and the region cannot go to the same file \"" + visibleText(o.plot) + "\"");
    if (levels > 1 && o.format != OutputFormat::Json && o.output == "-" && !o.summary)
        throw UsageError("-o - writes one region; for several depth levels use --format json or name an output file");
    // Several levels go to names made from the output's; beside a device or a FIFO they would be new files there.
    using std::filesystem::file_type;
    std::error_code ec;
    const file_type type = o.output.empty() ? file_type::not_found : std::filesystem::status(o.output, ec).type();
    const bool stream = type == file_type::character || type == file_type::block || type == file_type::fifo ||
                        type == file_type::socket;
    if (levels > 1 && o.format != OutputFormat::Json && stream && !o.summary)
        throw UsageError("-o " + visibleText(o.output) + " is a device or a pipe and takes one region; for several "
                         "depth levels use --format json or name an output file");
}

std::string sharedFileText(const PendingFile& first, const PendingFile& second, bool picture) {
    std::string text = std::string(picture ? "the picture and the region" : "the regions of two depth levels") +
                       " cannot go to the same file \"" + visibleText(second.target()) + "\"";
    if (first.target() != second.target()) text += " (\"" + visibleText(first.target()) + "\" names it too)";
    return text;
}

// Two outputs in one file would leave only the one committed last, whatever
// names (links, "./", descriptors) lead to it; the picture comes last.
void refuseSharedFiles(const std::vector<PendingFile>& files, const std::optional<PendingFile>& picture) {
    std::vector<const PendingFile*> outputs;
    for (const PendingFile& f : files) outputs.push_back(&f);
    if (picture) outputs.push_back(&*picture);
    for (std::size_t j = 1; j < outputs.size(); ++j)
        for (std::size_t i = 0; i < j; ++i)
            if (sameFile(outputs[i]->resolved(), outputs[j]->resolved()))
                throw UsageError(sharedFileText(*outputs[i], *outputs[j], picture && j + 1 == outputs.size()));
}

std::vector<DepthLevel> levelsToCompute(const ToolOptions& o, const Sample& sample) {
    if (!o.alphas.empty()) return o.alphas;
    return {DepthLevel{shortestText(sample.alpha), sample.alpha, sample.alphaRaw}};
}

class LevelRunner {
public:
    LevelRunner(const ToolOptions& o, const StrictSample& input, ProgressLine& progress, WorkerPool& workers)
        : o_(o), input_(input), progress_(progress), workers_(workers) {}

    // With a sink, the facets go to it as they are found and the report keeps
    // only their counts and the measure summed on the way.
    RegionReport compute(const DepthLevel& level, FacetSink* sink = nullptr) {
        Sample sample = input_.sample;
        sample.alpha = level.value;
        sample.alphaRaw = level.rounded;
        RunOptions options = levelOptions();
        options.vertexIds = o_.format != OutputFormat::Dat || pictureDrawsLevels();
        options.onePointRepeats = o_.format == OutputFormat::Dat || o_.check;
        options.sink = sink;
        options.measure = sink != nullptr;
        options.memoryLimit = o_.memoryLimit;
        if (o_.summary) options.vertexIds = true;
        const std::string label = levelLabel(level.value);
        progress_.phase(label + "walk");
        options.progress = progress_.walkCallback();
        RegionReport report{level.value, computeRegion(sample, options, workers_), {}, false, {}};
        progress_.pause();
        const RunResult& r = report.result;
        reportWarnings(r, level.value);
        if (r.status != RegionStatus::Ok) throw ComputationError(label + failureText(r));
        if (sink) {
            report.facetCount = r.facetCount;
            report.onePointCount = r.onePointCount;
            report.measure = r.measure;
            return report;
        }
        if (o_.check) checkLevel(sample, report);
        countFacets(report);
        // The dat text lists the computation's facets as they are; only the
        // other outputs, the picture of the plane and the solid, and the check
        // of the volume need the distinct vertices, and then the facets are
        // needed no more unless the dat text is written too.
        if (o_.format != OutputFormat::Dat || pictureDrawsLevels() || o_.check) {
            progress_.phase(label + "merging the vertices");
            report.polytope = o_.format == OutputFormat::Dat ? buildPolytope(r) : buildPolytope(std::move(report.result));
            report.hasPolytope = true;
        }
        progress_.phase(label + "volume and barycentre");
        if (o_.format == OutputFormat::Json || o_.check) report.measure = measurePolytope(report.polytope, workers_);
        if (o_.check) checkVolume(report);
        progress_.pause();
        return report;
    }

    // The region of two columns for the picture, computed as a level is; a
    // failure (a refused tie among them) ends the run as it would there.
    RunResult shadow(Sample pair, const DepthLevel& level) {
        pair.alpha = level.value;
        pair.alphaRaw = level.rounded;
        RunOptions options = levelOptions();
        options.onePointRepeats = false;
        RunResult r = computeRegion(pair, options, workers_);
        const std::string label = levelLabel(level.value) + "the shadow on " + visibleText(columnNames(pair)[0]) +
                                  " and " + visibleText(columnNames(pair)[1]) + ": ";
        if (r.status != RegionStatus::Ok) throw ComputationError(label + failureText(r));
        return r;
    }

private:
    RunOptions levelOptions() const {
        RunOptions options;
        options.precise = !o_.raw;
        options.standardise = !o_.raw;
        options.joggleSeed = o_.joggleSeed;
        options.joggleTies = !o_.noJoggle;
        return options;
    }

    // The picture draws the computed regions in the plane and in space; for d > 3 it draws the shadows.
    bool pictureDrawsLevels() const { return !o_.plot.empty() && input_.sample.d <= 3; }

    static void countFacets(RegionReport& report) {
        report.facetCount = report.result.facets.size();
        for (const PolytopeFacet& f : report.result.facets) report.onePointCount += f.onePoint ? 1 : 0;
    }

    void warn(const std::string& text) {
        if (said_.insert(text).second) std::cerr << "zregion: warning: " << text << "\n";
    }

    // The note that the region was computed in double precision is news
    // rather than a warning, so it is neither marked as one nor said when quiet.
    void reportWarnings(const RunResult& r, double alpha) {
        for (const RunWarning& w : r.warnings) {
            const std::string text = warningText(w, r, alpha, input_.pointLines);
            if (w.kind != WarningKind::ComputedInDouble) warn(text);
            else if (!o_.quiet) std::cerr << "zregion: " << text << "\n";
        }
    }

    // Checked on the data as read in double precision, a raw run too: its
    // float reading of data far from the origin can move the region by a
    // share of the spread, which the check must see.
    void checkLevel(const Sample& sample, const RegionReport& report) {
        const RunResult& r = report.result;
        const std::vector<std::vector<double>>& points = sample.points;
        CheckSettings settings;
        settings.pointMove = r.joggleFraction;
        settings.workers = &workers_;
        if (o_.raw) settings.bound = singleCheckBound;
        progress_.phase(levelLabel(report.alpha) + "checking the region");
        const CheckReport check = checkRegion(points, r.alpha, r.facets, settings);
        progress_.pause();
        const std::string text = checkText(check);
        if (!check.passed) throw ComputationError(levelLabel(report.alpha) + "the check failed: " + text);
        if (!o_.quiet) std::cerr << "zregion: " << levelLabel(report.alpha) << "check passed: " << text << "\n";
    }

    void checkVolume(const RegionReport& report) {
        progress_.phase(levelLabel(report.alpha) + "checking the volume and barycentre");
        const MeasureCheckReport check =
            checkMeasure(report.polytope, report.measure, o_.raw ? singleMeasureCheckBound : measureCheckBound);
        progress_.pause();
        const std::string text = measureCheckText(check);
        if (check.compared && !check.passed)
            throw ComputationError(levelLabel(report.alpha) + "the check failed: " + text);
        if (!o_.quiet)
            std::cerr << "zregion: " << levelLabel(report.alpha) << (check.compared ? "check passed: " : "") << text << "\n";
    }

    const ToolOptions& o_;
    const StrictSample& input_;
    ProgressLine& progress_;
    WorkerPool& workers_;
    std::set<std::string> said_;
};

void writeLevel(const ToolOptions& o, const RegionReport& r, const std::vector<std::string>& columns, PendingFile& file,
                WorkerPool& workers) {
    switch (o.format) {
    case OutputFormat::Off: file.write(polytopeAsOff(r.polytope, r.alpha, columns)); return;
    case OutputFormat::Obj: file.write(polytopeAsObj(r.polytope, r.alpha, columns)); return;
    default: {
        file.writeFormed([&](std::ostream& os) {
            if (o.raw)
                r.result.region.writeTo(os);
            else
                DatWriter::write(r.result.facets, workers, os);
        });
    }
    }
}

// The texts go to their files in blocks as they are formed.
void writeOutputs(const ToolOptions& o, const std::vector<RegionReport>& reports, const std::vector<std::string>& columns,
                  std::vector<PendingFile>& files, WorkerPool& workers) {
    if (o.format == OutputFormat::Json) {
        files[0].writeFormed([&](std::ostream& os) { writeRegionsAsJson(reports, columns, os, workers); });
        return;
    }
    for (std::size_t i = 0; i < reports.size(); ++i) writeLevel(o, reports[i], columns, files[i], workers);
}

std::string measureText(const PolytopeMeasure& m, std::int32_t d) {
    char number[32];
    std::snprintf(number, sizeof number, "%.6g", m.volume);
    std::string text = std::string(d == 2 ? "area " : "volume ") + number + ", barycentre (";
    for (std::size_t i = 0; i < m.barycentre.size(); ++i) {
        std::snprintf(number, sizeof number, "%.6g", m.barycentre[i]);
        text += (i ? ", " : "") + std::string(number);
    }
    return text + ")";
}

void printFeedback(const RegionReport& r, const std::string& path) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3g s", r.result.seconds);
    // In the plane the region's facets are the edges of a polygon.
    std::cerr << "zregion: " << levelLabel(r.alpha) << r.facetCount << (r.result.d == 2 ? " edges" : " facets");
    if (r.onePointCount > 0) std::cerr << " (" << r.onePointCount << " of them one point)";
    std::cerr << ", ";
    if (r.hasPolytope || r.streamedVertices > 0)
        std::cerr << (r.hasPolytope ? r.polytope.vertices.size() : r.streamedVertices) << " distinct vertices, ";
    if (r.measure.known) std::cerr << measureText(r.measure, r.result.d) << ", ";
    std::cerr << seconds << " -> " << visibleText(path == "-" ? "standard output" : path) << "\n";
}

std::string tableText(const StrictSample& input) {
    const TableShape& t = input.table;
    const Sample& s = input.sample;
    std::ostringstream os;
    os << separatorName(t.separator) << " table " << (t.header ? "with" : "without") << " a header";
    if (input.byteOrderMark) os << " (after a UTF-8 byte order mark)";
    if (t.rowNames) os << ", row names in the first column";
    os << ": " << s.n << " rows, d = " << s.d;
    if (!s.columns.empty()) {
        os << " (";
        for (std::size_t i = 0; i < s.columns.size(); ++i) os << (i ? ", " : "") << visibleText(s.columns[i]);
        os << ")";
    }
    if (t.droppedRows > 0)
        os << "; " << t.droppedRows << (t.droppedRows == 1 ? " row" : " rows")
           << " with missing or non-numeric values skipped, the first on line " << t.firstDroppedLine;
    return os.str();
}

StrictSample readInput(const ToolOptions& o, ProgressLine& progress) {
    StrictReadOptions read{!o.alphas.empty(), o.raw, o.columns, o.dropMissing};
    const std::string shown = visibleText(o.dataFile == "-" ? "standard input" : o.dataFile);
    progress.phase("reading " + shown);
    StrictSample input = readSampleFile(o.dataFile, read);
    progress.pause();
    const std::string name = visibleText(o.dataFile == "-" ? "<stdin>" : o.dataFile);
    if (!o.labels.empty()) {
        if (o.labels.size() != std::size_t(input.sample.d))
            throw UsageError("--labels gives " + std::to_string(o.labels.size()) + " names for the d = " +
                             std::to_string(input.sample.d) + " coordinates");
        input.sample.columns = o.labels;
    }
    if (input.layout == FileLayout::Table && !o.quiet) std::cerr << "zregion: " << name << ": " << tableText(input) << "\n";
    // Every counted file of d = 3 also reads as a table; when its alpha is 1,
    // a level whose region is one point and which -a must replace, its first
    // line is more likely a row of whole numbers, and a row lost changes the
    // region without a word.
    if (input.tableRows > 0 && input.sample.alpha == 1)
        std::cerr << "zregion: warning: " << layoutChoiceText(input, name, !o.alphas.empty()) << "\n";
    return input;
}

// A precise dat text for no picture and no check needs nothing of the
// facets once written, so they go to the file as they are found.
bool streamsDat(const ToolOptions& o) {
    return o.format == OutputFormat::Dat && !o.raw && !o.check && o.plot.empty() && !o.summary;
}

void computeIntoDat(const std::vector<DepthLevel>& levels, LevelRunner& runner, const Sample& sample,
                    std::vector<PendingFile>& files, WorkerPool& workers, std::vector<RegionReport>& reports) {
    for (std::size_t i = 0; i < levels.size(); ++i)
        files[i].writeFormed([&](std::ostream& os) {
            DatFacetSink sink(os, workers, files[i].rewritable(), guessedFacetCount(sample.d, sample.n, levels[i].value));
            reports.push_back(runner.compute(levels[i], &sink));
        });
}

// The same for JSON, whose regions list their facets before their vertices.
bool streamsJson(const ToolOptions& o) {
    return o.format == OutputFormat::Json && !o.raw && !o.check && o.plot.empty() && !o.summary;
}

void computeIntoJson(const std::vector<DepthLevel>& levels, LevelRunner& runner, const Sample& sample,
                     PendingFile& file, WorkerPool& workers, std::vector<RegionReport>& reports) {
    file.writeFormed([&](std::ostream& os) {
        os << jsonDocumentHead(sample.d, sample.n, columnNames(sample));
        for (std::size_t i = 0; i < levels.size(); ++i) {
            os << (i ? ",\n " : "\n ");
            JsonFacetSink sink(os, workers, sample.d, levels[i].value, file.rewritable());
            reports.push_back(runner.compute(levels[i], &sink));
            sink.finish(reports.back().measure);
            reports.back().streamedVertices = sink.vertices();
        }
        os << "\n]}\n";
    });
}

// A column name as a CSV field: quoted when it holds a comma, a quote or a line break.
std::string summaryCsvField(const std::string& name) {
    if (name.find_first_of(",\"\r\n") == std::string::npos) return name;
    std::string quoted = "\"";
    for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string summaryHeader(const std::vector<std::string>& columns) {
    std::string text = "alpha,facets,vertices,volume";
    for (const std::string& c : columns) text += "," + summaryCsvField("barycentre_" + c);
    return text + "\n";
}

std::string summaryRow(const SummaryRow& row) {
    std::string text = shortestText(row.alpha) + "," + std::to_string(row.facets) + "," + std::to_string(row.vertices);
    text += "," + (row.measure.known ? shortestText(row.measure.volume) : std::string("NA"));
    for (std::size_t i = 0; i < std::size_t(row.d); ++i)
        text += "," + (row.measure.known ? shortestText(row.measure.barycentre[i]) : std::string("NA"));
    return text + "\n";
}

// One CSV row per depth level from sums formed while each walk runs: no
// facet is kept, only the distinct vertices' ids for their count.
int runSummary(const ToolOptions& o, const StrictSample& input, const std::vector<DepthLevel>& levels,
               LevelRunner& runner, PendingFile& file, std::optional<PendingFile>& picture, ProgressLine& progress) {
    std::vector<SummaryRow> rows;
    for (const DepthLevel& level : levels) {
        VertexCounter counter;
        const RegionReport report = runner.compute(level, &counter);
        rows.push_back({level.value, input.sample.d, report.facetCount - report.onePointCount, counter.vertices(),
                        report.measure});
    }
    std::string text = summaryHeader(columnNames(input.sample));
    for (const SummaryRow& row : rows) text += summaryRow(row);
    file.write(text);
    if (picture) {
        progress.phase("drawing " + visibleText(picture->target()));
        picture->write(scaleCurvePicture(o.plotKind, rows, input.sample.d));
    }
    file.commit();
    if (picture) picture->commit();
    progress.pause();
    return 0;
}

std::string drawPicture(const ToolOptions& o, const Sample& sample, const std::vector<DepthLevel>& levels,
                        const std::vector<RegionReport>& reports, LevelRunner& runner) {
    std::vector<double> alphas;
    for (const DepthLevel& level : levels) alphas.push_back(level.value);
    const PictureRegions regions = pictureRegions(
        sample, alphas, reports, [&](const Sample& pair, std::size_t k) { return runner.shadow(pair, levels[k]); });
    return regionPicture(o.plotKind, PictureContent{sample.points, sample.columns, regions});
}

} // namespace

int runTool(const ToolOptions& o) {
    ProgressLine progress(!o.quiet);
    const StrictSample input = readInput(o, progress);
    const std::vector<DepthLevel> levels = levelsToCompute(o, input.sample);
    requireFormatFits(o, input.sample.d, levels.size());
    if (o.formatByDefault)
        std::cerr << "zregion: warning: " << visibleText(o.output) << " gets dat text: its extension names no format "
                  << "(.dat, .json, .off, .obj); --format chooses one\n";

    // Testing every output first makes an unwritable path fail before a long
    // computation; no name is made in their directories yet.
    std::vector<PendingFile> files;
    if (!o.pictureOnly)
        for (const std::string& name : outputNames(o, levels.size())) files.emplace_back(name);
    std::optional<PendingFile> picture;
    if (!o.plot.empty()) picture.emplace(o.plot);
    refuseSharedFiles(files, picture);

    // One set of threads serves every level's walk, check and text.
    WorkerPool workers(o.threads == 0 ? availableThreads() : o.threads);
    LevelRunner runner(o, input, progress, workers);
    std::vector<RegionReport> reports;
    if (o.summary) return runSummary(o, input, levels, runner, files.front(), picture, progress);
    // A picture alone needs the regions only to draw the solid; otherwise it draws plane regions of the columns.
    const bool streamed = streamsDat(o) || streamsJson(o);
    if (streamsDat(o))
        computeIntoDat(levels, runner, input.sample, files, workers, reports);
    else if (streamsJson(o))
        computeIntoJson(levels, runner, input.sample, files.front(), workers, reports);
    else if (!o.pictureOnly || input.sample.d == 3)
        for (const DepthLevel& level : levels) reports.push_back(runner.compute(level));

    if (!files.empty() && !streamed) {
        progress.phase("writing " + visibleText(files.front().target() == "-" ? "standard output" : files.front().target()));
        writeOutputs(o, reports, columnNames(input.sample), files, workers);
    }
    if (picture) {
        progress.phase("drawing " + visibleText(picture->target()));
        picture->write(drawPicture(o, input.sample, levels, reports, runner));
    }
    for (PendingFile& f : files) f.commit();
    if (picture) picture->commit();
    progress.pause();
    if (o.quiet) return 0;
    for (std::size_t i = 0; i < reports.size() && !files.empty(); ++i)
        printFeedback(reports[i], files[std::min(i, files.size() - 1)].target());
    if (picture) std::cerr << "zregion: picture -> " << visibleText(picture->target()) << "\n";
    return 0;
}

} // namespace zregion::cli
