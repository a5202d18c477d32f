/*
 * Turns argc and argv into ToolOptions plus an exit code, and derives the output file names from
 * the result. CLI11 fills the plain options directly, while formats, depth levels and the joggle
 * seed first land as text in RawArguments. They are converted after the parse but inside the same
 * try block, so a bad value is reported just like one of CLI11's own usage errors. outputNames
 * belongs after that conversion, because it reads both the chosen format and the parsed levels.
 */
#include "CommandLine.h"

#include "NumberText.h"
#include "StrictReader.h"
#include "region/Preconditions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>
#include <map>
#include <set>

namespace zregion::cli {
namespace {

// Read in both directions: name to enum for --format and for extensions, enum to name for default
// file names. The keys must cover the IsMember list in declareOptions, since chooseFormat uses
// at(), whose std::out_of_range the CLI::ParseError handler would not catch.
const std::map<std::string, OutputFormat> formats{
    {"dat", OutputFormat::Dat}, {"json", OutputFormat::Json}, {"off", OutputFormat::Off}, {"obj", OutputFormat::Obj}};

constexpr std::uint64_t defaultJoggleSeed = 1;

const char* const description =
    "Computes the zonoid alpha-trimmed region of the points in DATAFILE, a text file of\n"
    "whitespace-separated numbers: alpha, d, n and then the n points with d coordinates each.\n"
    "The region is a convex polytope, written as its facets with their vertices.";

const char* const footer =
    "\nExamples:\n"
    "  zregion cloud.dat                         writes Trimmed_region.dat\n"
    "  zregion -a 0.1,0.25,0.5 --svg r.svg cloud.dat\n"
    "                                            three nested regions and their picture\n"
    "  zregion --format json -o r.json cloud.dat\n"
    "  zregion --raw cloud.dat                   the library's single-precision result\n"
    "  zregion --joggle --check grid.dat         data with ties, verified afterwards\n"
    "\nExit status: 0 success, 2 bad input or usage, 1 no region could be computed\n"
    "(the data do not span d dimensions, no first facet, the region is one point, ...).\n";

// Gives "json" for "out/r.json" and nothing for "out.d/region", where the last dot belongs to a
// directory.
std::string extensionOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot + 1);
}

// Keeps the typed text beside its double and float values; the range test looks at the double.
DepthLevel depthLevel(const std::string& text) {
    DecimalValue v;
    if (!parseDecimal(text, v)) throw CLI::ValidationError("--alpha", "expected a number, found \"" + text + "\"");
    if (depthLevelStatus(v.value) != RegionStatus::Ok)
        throw CLI::ValidationError("--alpha", "alpha must lie in (0, 1], found \"" + text + "\"");
    return DepthLevel{text, v.value, v.rounded};
}

std::vector<DepthLevel> depthLevels(const std::vector<std::string>& texts) {
    std::vector<DepthLevel> levels;
    std::set<double> seen;
    for (const std::string& t : texts) {
        levels.push_back(depthLevel(t));
        // Duplicates are found by value, so 0.5 and 0.50 clash. Equal values would also give two
        // outputs the same name in outputNames.
        if (!seen.insert(levels.back().value).second)
            throw CLI::ValidationError("--alpha", "the depth level " + t + " is given twice");
    }
    return levels;
}

std::uint64_t joggleSeed(const std::string& text) {
    std::uint64_t seed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // The end test refuses trailing characters such as "7x"; a minus sign or a value beyond 64
    // bits already fails in from_chars.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw CLI::ValidationError("--joggle", "the seed must be a non-negative integer, found \"" + text + "\"");
    return seed;
}

// The format named by --format, else the one the output's extension names, else dat.
OutputFormat chooseFormat(const std::string& named, const std::string& output) {
    if (!named.empty()) return formats.at(named);
    // The lookup is case-sensitive, so "r.JSON" falls back to dat, as does "-", which has no
    // extension.
    const auto it = formats.find(extensionOf(output));
    return it == formats.end() ? OutputFormat::Dat : it->second;
}

struct RawArguments {
    std::string formatName;
    std::vector<std::string> alphaTexts;
    std::string joggle;
};

// CLI11 keeps references to the fields bound here, so o and raw must outlive the call to
// app.parse.
void declareOptions(CLI::App& app, ToolOptions& o, RawArguments& raw) {
    app.add_option("DATAFILE", o.dataFile, "The data file; - reads standard input.  Example: zregion cloud.dat")
        ->required();
    app.add_option("-o,--output", o.output,
                   "Output file, replaced only when the run succeeds; - writes to standard output.\n"
                   "Default: Trimmed_region.dat (or .json, .off, .obj for --format).  Example: -o region.dat")
        ->type_name("FILE");
    app.add_option("--format", raw.formatName,
                   "dat: the library's text; json: alpha, d, n, centre, volume, barycentre and every\n"
                   "facet's outward normal, offset and vertices; off, obj: a mesh for d = 3.\n"
                   "Default: from the output's extension, else dat.  Example: --format json -o r.json")
        ->check(CLI::IsMember({"dat", "json", "off", "obj"}))
        ->type_name("FORMAT");
    // Without allow_extra_args(false) the vector option would go on taking words, and "-a 0.1
    // cloud.dat" would swallow the data file as a second level. Several levels therefore come
    // joined by commas or from a repeated -a.
    app.add_option("-a,--alpha", raw.alphaTexts,
                   "Depth levels in (0, 1] replacing the file's alpha; several give nested regions,\n"
                   "one output each (Trimmed_region_0.25.dat ...) or one JSON document.  Example: -a 0.1,0.25,0.5")
        ->delimiter(',')
        ->allow_extra_args(false)
        ->type_name("A[,A...]");
    app.add_option("--svg", o.svg, "Draws the data and the region(s) as a self-contained SVG.  Example: --svg region.svg")
        ->type_name("FILE");
    app.add_flag("--raw", o.raw,
                 "Computes in single precision on the data as given, exactly as the library does; the dat\n"
                 "output is then byte-identical to the library's.  Example: --raw cloud.dat");
    // Being a flag, it takes a seed only when attached with "=", so a DATAFILE that follows is not
    // mistaken for one.
    app.add_flag("--joggle", raw.joggle,
                 "Moves every coordinate by a tiny random amount drawn from SEED (default 1), so that data\n"
                 "with ties (repeated values, grids) get a region.  Example: --joggle or --joggle=7")
        ->type_name("[=SEED]");
    app.add_flag("--check", o.check,
                 "Verifies the region against the support function of the data and exits with 1 when it\n"
                 "deviates more than the documented bound.  Example: --check");
    app.add_flag("-q,--quiet", o.quiet, "No feedback line on standard error.  Example: -q");
    app.set_version_flag("--version", std::string("zregion ") + ZREGION_VERSION,
                         "Prints the version.  Example: zregion --version");
}

} // namespace

const char* formatName(OutputFormat format) {
    // The returned pointer refers to a key of the constant map and stays valid while the program
    // runs.
    for (const auto& [name, f] : formats)
        if (f == format) return name.c_str();
    return "dat";
}

ParsedCommandLine parseCommandLine(int argc, char** argv) {
    ParsedCommandLine parsed;
    ToolOptions& o = parsed.options;
    RawArguments raw;
    CLI::App app(description, "zregion");
    app.footer(footer);
    app.get_formatter()->column_width(24);
    declareOptions(app, o, raw);
    try {
        app.parse(argc, argv);
        o.alphas = depthLevels(raw.alphaTexts);
        // A bare --joggle leaves CLI11's word for a set flag.
        if (!raw.joggle.empty()) o.joggleSeed = raw.joggle == "true" ? defaultJoggleSeed : joggleSeed(raw.joggle);
        // Needs o.output, which app.parse has filled by now.
        o.format = chooseFormat(raw.formatName, o.output);
    } catch (const CLI::ParseError& e) {
        // Requests for help or the version also arrive as exceptions; exit prints their text and
        // returns 0. CLI11's various error codes are folded into 2, the status the footer
        // documents for bad usage.
        const int code = app.exit(e);
        parsed.exitCode = code == 0 ? 0 : 2;
    }
    return parsed;
}

std::vector<std::string> outputNames(const ToolOptions& options, std::size_t levels) {
    std::string base = options.output;
    if (base.empty()) base = std::string("Trimmed_region.") + formatName(options.format);
    // One name is enough for a single level, for JSON, which holds all regions in one document,
    // and for standard output.
    if (levels <= 1 || options.format == OutputFormat::Json || base == "-") return {base};
    const std::string extension = extensionOf(base);
    // The extra 1 removes the dot: "r.dat" has the stem "r", so level 0.25 is written to
    // "r_0.25.dat".
    const std::string stem = extension.empty() ? base : base.substr(0, base.size() - extension.size() - 1);
    std::vector<std::string> names;
    for (const DepthLevel& level : options.alphas)
        names.push_back(stem + "_" + shortestText(level.value) + (extension.empty() ? "" : "." + extension));
    return names;
}

} // namespace zregion::cli
