/*
 * Turns argc and argv into a ToolOptions record or an exit code, and names the files a run writes.
 * parseCommandLine declares the options on a CLI11 app: plain values land directly in ToolOptions,
 * while those that need more work wait as text in RawArguments. After the parse the helpers
 * convert that text, and the checks across options come last because they read the converted
 * fields. The helpers report bad input by throwing CLI::ValidationError, which the handlers in
 * parseCommandLine print and turn into exit code 2. outputNames works on the finished options and
 * puts the depth level into the file names.
 */
#include "command/CommandLine.h"

#include "wording/NumberText.h"
#include "reading/StrictReader.h"
#include "region/Preconditions.h"
#include "zregion/region.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

namespace zregion::cli {
namespace {

// The keys serve both as --format values and as extensions. A new format also needs its key in the
// IsMember list of declareOptions, or --format refuses it.
const std::map<std::string, OutputFormat> formats{
    {"dat", OutputFormat::Dat}, {"json", OutputFormat::Json}, {"off", OutputFormat::Off}, {"obj", OutputFormat::Obj}};

// The help text of --joggle names this number too, so the two change together.
constexpr std::uint64_t defaultJoggleSeed = 1;

const char* const description =
    "Computes the zonoid alpha-trimmed region of the points in DATAFILE: a table (comma-,\n"
    "semicolon-, tab- or whitespace-separated, with or without a header row; give alpha with -a)\n"
    "or a file of alpha, d, n and then the n points with d coordinates each.\n"
    "The region is a convex polytope, written as its facets with their vertices.";

const char* const footer =
    "\nExamples:\n"
    "  zregion cloud.dat                         writes Trimmed_region.dat\n"
    "  zregion -a 0.25 people.csv                a table: alpha from the command line\n"
    "  zregion -a 0.25 --columns height,weight --plot r.png people.csv\n"
    "  zregion -a 0.1,0.25,0.5 --svg r.svg cloud.dat\n"
    "                                            three nested regions and their picture\n"
    "  zregion --format json -o r.json cloud.dat\n"
    "  zregion --raw cloud.dat                   the library's single-precision result\n"
    "  zregion --joggle=7 --check grid.dat       data with ties joggled from seed 7, verified afterwards\n"
    "  zregion --depth new.csv people.csv        the depth of each point of new.csv, as CSV on standard output\n"
    "  zregion --depth self -o d.csv people.csv  the depth of every data point\n"
    "\nExit status: 0 success, 2 bad input or usage, 1 no region could be computed\n"
    "(the data do not span d dimensions, no first facet, the region is one point, ...).\n";

// Keeps the case as typed, since outputNames puts the extension back into a file name.
std::string extensionOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "runs.v2/cloud" has no extension, while
    // "runs.v2/cloud.dat" gives "dat".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot + 1);
}

const std::map<std::string, PictureKind> pictureKinds{
    {"svg", PictureKind::Svg}, {"png", PictureKind::Png}, {"pdf", PictureKind::Pdf}};

// Throws a CLI11 error, so it must run inside the try block of parseCommandLine, as it does
// through choosePicture.
PictureKind pictureKind(const std::string& path) {
    const auto it = pictureKinds.find(lowerExtension(path));
    if (it == pictureKinds.end())
        throw CLI::ValidationError("--plot", "the extension chooses the picture: name a .svg, .png or .pdf file, "
                                             "found \"" + path + "\"");
    return it->second;
}

bool isDecimalNumber(const std::string& text) {
    DecimalValue v;
    return parseDecimal(text, v);
}

// "-a 0.1 0.2 file" takes 0.2 for the data file.
bool looksLikeSpacedLevels(const std::vector<std::string>& alphaTexts, const std::string& dataFile) {
    // The exists test lets a data file that is really named "0.2" be read as one.
    return !alphaTexts.empty() && isDecimalNumber(dataFile) && !std::filesystem::exists(dataFile);
}

// Needs at least one level, because it takes back(); looksLikeSpacedLevels has checked that. For
// "-a 0.1 0.2" the message suggests "-a 0.1,0.2".
CLI::ValidationError spacedLevelsError(const std::vector<std::string>& alphaTexts, const std::string& dataFile) {
    return CLI::ValidationError("--alpha", "several depth levels are separated by commas, as in -a " +
                                               alphaTexts.back() + "," + dataFile);
}

// A sign, a point or an empty text fails, so "0.5" and "-1" never count as half of a split decimal
// number.
bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "-a 0,25" reaches here as the levels "0" and "25": a decimal comma, which
// the commas between levels split.
std::string decimalCommaHint(const std::vector<std::string>& texts, std::size_t i) {
    // The neighbour before goes first. In "1,25" the level "1" is valid and the error falls on
    // "25", which joins backwards to "1.25"; in "0,25" the error falls on "0", which has no
    // neighbour before it and joins forwards to "0.25".
    const bool before = i > 0 && allDigits(texts[i - 1]), after = i + 1 < texts.size() && allDigits(texts[i + 1]);
    if (!allDigits(texts[i]) || !(before || after)) return "";
    const std::string joined = before ? texts[i - 1] + "." + texts[i] : texts[i] + "." + texts[i + 1];
    return " (a decimal comma? commas separate depth levels, and numbers take a decimal point, as in -a " + joined + ")";
}

// Takes the whole list and an index, not just one text, because the hint for a level out of range
// looks at its neighbours.
DepthLevel depthLevel(const std::vector<std::string>& texts, std::size_t i) {
    const std::string& text = texts[i];
    DecimalValue v;
    if (!parseDecimal(text, v)) throw CLI::ValidationError("--alpha", "expected a number, found \"" + text + "\"");
    if (depthLevelStatus(v.value) != RegionStatus::Ok)
        throw CLI::ValidationError("--alpha", "alpha must lie in (0, 1], found \"" + text + "\"" +
                                                  decimalCommaHint(texts, i));
    // Keeps the text beside both parsed values, so later code can still see the level as it was
    // typed.
    return DepthLevel{text, v.value, v.rounded};
}

// Keeps the order given on the command line; an empty list stays empty and leaves the file's own
// alpha in force.
std::vector<DepthLevel> depthLevels(const std::vector<std::string>& texts) {
    std::vector<DepthLevel> levels;
    std::set<double> seen;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& t = texts[i];
        levels.push_back(depthLevel(texts, i));
        // Equality is tested on the parsed value and not on the text, so "0.5,0.50" is refused as
        // a repeat. Levels that were equal would also claim the same output name in outputNames.
        if (!seen.insert(levels.back().value).second)
            throw CLI::ValidationError("--alpha", "the depth level " + t + " is given twice");
    }
    return levels;
}

std::uint64_t joggleSeed(const std::string& text) {
    std::uint64_t seed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // from_chars stops at the first character it cannot use, so the end must be compared as well:
    // "7x" parses 7 but stops early and is refused. A minus sign is no match for an unsigned type,
    // and a number beyond 64 bits sets ec.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw CLI::ValidationError("--joggle", "the seed must be a non-negative integer, found \"" + text + "\"");
    return seed;
}

// The format named by --format, else the one the output's extension names,
// else dat; an extension that names no format gets dat as well, and the run
// says so, since scripts have always written dat text under such names.
OutputFormat chooseFormat(const std::string& named, const std::string& output, bool& unnamedExtension) {
    // Cleared first, so that each early return leaves the flag false; it becomes true just for an
    // extension such as "xlsx" that is not in the table.
    unnamedExtension = false;
    // at() cannot miss here, because the IsMember check on --format has let through nothing but
    // keys of the table.
    if (!named.empty()) return formats.at(named);
    const std::string extension = lowerExtension(output);
    // Covers an empty output name, "-" and names without a dot, none of which calls for a notice.
    if (extension.empty()) return OutputFormat::Dat;
    const auto it = formats.find(extension);
    if (it != formats.end()) return it->second;
    unnamedExtension = true;
    return OutputFormat::Dat;
}

// Option texts that cannot go straight into ToolOptions: they need a conversion, a check against
// other options, or a record of whether the option was given at all.
struct RawArguments {
    std::string formatName;
    std::vector<std::string> alphaTexts;
    std::string joggle;
    std::string svg;
};

// CLI11 keeps references to the fields of o and raw and fills them during the parse, so both must
// outlive app.parse. The order of declarations matters where get_option looks up an earlier option
// by name.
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
    // A vector option would go on taking the arguments after it, and "-a 0.1 cloud.dat" would lose
    // its data file; allow_extra_args(false) stops it after one argument, which the delimiter then
    // splits.
    app.add_option("-a,--alpha", raw.alphaTexts,
                   "Depth levels in (0, 1] replacing the file's alpha; several give nested regions,\n"
                   "one output each (Trimmed_region_0.25.dat ...) or one JSON document.  Example: -a 0.1,0.25,0.5")
        ->delimiter(',')
        ->allow_extra_args(false)
        ->type_name("A[,A...]");
    app.add_option("--plot", o.plot,
                   "Draws the data and the region(s); the extension chooses SVG, PNG or PDF. Without -o,\n"
                   "--format or --check the picture is all the run writes.  Example: --plot region.png")
        ->type_name("FILE");
    app.add_option("--svg", raw.svg, "Draws the picture as SVG, whatever the name.  Example: --svg region.svg")
        ->type_name("FILE");
    app.add_option("--columns", o.columns,
                   "The table's columns to use, by header name or by number from 1 (default: all).\n"
                   "Example: --columns height,weight,age or --columns 1,3,4")
        ->delimiter(',')
        ->type_name("C[,C...]");
    app.add_option("--labels", o.labels,
                   "Names of the coordinates for pictures and documents, when the file has no header.\n"
                   "Example: --labels height,weight")
        ->delimiter(',')
        ->type_name("L[,L...]");
    app.add_flag("--drop-missing", o.dropMissing,
                 "Skips the table's rows with a missing (NA, empty, nan) or non-numeric value, and\n"
                 "says how many; without it such a cell is an error.  Example: --drop-missing");
    app.add_flag("--raw", o.raw,
                 "Computes in single precision on the data as given, exactly as the library does; the dat\n"
                 "output is then byte-identical to the library's.  Example: --raw cloud.dat");
    // A flag bound to a string can tell three cases apart: empty when absent, "true" when bare,
    // and the text after the equals sign otherwise.
    CLI::Option* joggle =
        app.add_flag("--joggle", raw.joggle,
                     "Moves every coordinate by a tiny random amount drawn from SEED (default 1) before the\n"
                     "computation. Without it, data with ties (repeated values, duplicates, grids) are joggled\n"
                     "from seed 1 when they need it, and standard error says so.  Example: --joggle or --joggle=7")
            ->type_name("[=SEED]");
    app.add_flag("--no-joggle", o.noJoggle,
                 "Refuses data with ties instead of joggling them.  Example: --no-joggle")
        ->excludes(joggle);
    app.add_flag("--check", o.check,
                 "Verifies the region against the support function of the data and exits with 1 when it\n"
                 "deviates more than the documented bound.  Example: --check");
    CLI::Option* summary =
        app.add_flag("--summary", o.summary,
                     "Writes one CSV row per depth level instead of the regions: alpha, facets, vertices,\n"
                     "volume and a barycentre column per coordinate, summed while the walk runs, so that\n"
                     "no facet is kept; to standard output unless -o names a file. --plot then draws the\n"
                     "volume against alpha.  Example: --summary -a 0.05,0.1,0.25,0.5");
    // get_option throws for a name not yet declared, so these three options must be added above
    // this point.
    summary->excludes(app.get_option("--raw"));
    summary->excludes(app.get_option("--check"));
    summary->excludes(app.get_option("--format"));
    app.add_option("--threads", o.threads,
                   "Threads for the computation, 0 for every core; the output is the same for every count.\n"
                   "Default: every core.  Example: --threads 4")
        ->check(CLI::Range(0u, largestThreadCount))
        ->type_name("N");
    // With false, AsSizeValue counts KB, MB and GB in powers of 1024: 4GB becomes 4 * 1024^3 =
    // 4294967296 bytes.
    app.add_option("--memory-limit", o.memoryLimit,
                   "Memory the computation may hold (bytes, or with a unit: 500MB, 4GB) before it stops with\n"
                   "a message instead of exhausting the machine.  Default: 85% of the memory free at the\n"
                   "start.  Example: --memory-limit 4GB")
        ->transform(CLI::AsSizeValue(false))
        ->type_name("SIZE");
    app.add_option("--depth", o.depthPoints,
                   "Writes the zonoid depth of each point in POINTS instead of a region: the largest alpha\n"
                   "whose region holds it (0 outside the data's hull, 1 at their mean), as a CSV table of the\n"
                   "point's columns and its depth, to -o or standard output. POINTS is a table or counted file\n"
                   "of the data's dimension; - reads standard input; self takes the data points themselves.\n"
                   "Example: --depth new.csv data.csv")
        ->type_name("POINTS");
    app.add_flag("-q,--quiet", o.quiet, "No feedback line on standard error.  Example: -q");
    app.set_version_flag("--version", std::string("zregion ") + ZREGION_VERSION,
                         "Prints the version.  Example: zregion --version");
}

// Folds both picture options into plot and plotKind, so later code needs to look at plot alone.
// --svg fixes the kind without a look at the extension, so "--svg picture.txt" is accepted where
// "--plot picture.txt" is an error.
void choosePicture(ToolOptions& o, const std::string& svg) {
    if (!svg.empty() && !o.plot.empty())
        throw CLI::ValidationError("--svg", "--svg and --plot name two pictures; give one of them");
    if (!svg.empty()) {
        o.plot = svg;
        o.plotKind = PictureKind::Svg;
    } else if (!o.plot.empty()) {
        o.plotKind = pictureKind(o.plot);
    }
}

// A depth run writes one table; the options that shape a region or its outputs have nothing to act on.
void refuseRegionOptions(const ToolOptions& o, const RawArguments& raw) {
    // Reads the joggle seed and the plot after conversion, so it must run after both are set. The
    // first entry that is set gives the name in the message.
    const std::pair<bool, const char*> given[] = {
        {!raw.alphaTexts.empty(), "-a"}, {!raw.formatName.empty(), "--format"}, {!o.plot.empty(), "--plot or --svg"},
        {o.raw, "--raw"},   {o.check, "--check"},   {o.joggleSeed.has_value() || o.noJoggle, "--joggle or --no-joggle"},
        {o.summary, "--summary"},
    };
    for (const auto& [set, name] : given)
        if (set)
            throw CLI::ValidationError("--depth", std::string("--depth writes depths, not a region: ") + name +
                                                      " does not apply to it");
    // Standard input can be read once, so the points and the data cannot both come from it.
    if (o.depthPoints == "-" && o.dataFile == "-")
        throw CLI::ValidationError("--depth", "--depth - reads the points from standard input, so DATAFILE must "
                                              "name a file");
}

} // namespace

std::string lowerExtension(const std::string& path) {
    std::string extension = extensionOf(path);
    // Folds ASCII letters by hand, so the result does not depend on the locale: "R.JSON" gives
    // "json".
    for (char& c : extension) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension;
}

const char* formatName(OutputFormat format) {
    // The loop binds by reference, so the returned pointer refers to the key in the table, which
    // lives as long as the program, and not to a copy.
    for (const auto& [name, f] : formats)
        if (f == format) return name.c_str();
    return "dat";
}

ParsedCommandLine parseCommandLine(int argc, char** argv) {
    ParsedCommandLine parsed;
    ToolOptions& o = parsed.options;
    // Declared outside the try block because the handler for extra arguments still reads it.
    RawArguments raw;
    CLI::App app(description, "zregion");
    app.footer(footer);
    app.get_formatter()->column_width(24);
    declareOptions(app, o, raw);
    try {
        // Help and version leave through an exception too, so nothing below runs for them.
        app.parse(argc, argv);
        o.alphas = depthLevels(raw.alphaTexts);
        // A bare --joggle leaves CLI11's word for a set flag.
        if (!raw.joggle.empty()) o.joggleSeed = raw.joggle == "true" ? defaultJoggleSeed : joggleSeed(raw.joggle);
        o.format = chooseFormat(raw.formatName, o.output, o.formatByDefault);
        // A summary run writes CSV, so a notice about dat text under an unknown extension would be
        // wrong.
        if (o.summary) o.formatByDefault = false;
        choosePicture(o, raw.svg);
        // Tests the format's text, since o.format is Dat both by default and by request. It needs
        // choosePicture first, so that --svg counts as a picture: "--svg r.svg cloud.dat" sets it,
        // and adding "-o r.dat" clears it.
        o.pictureOnly = !o.plot.empty() && o.output.empty() && raw.formatName.empty() && !o.check && !o.summary;
        // Catches "-a 0.1 0.2" with no file after it, which parses without error because 0.2 fills
        // DATAFILE.
        if (looksLikeSpacedLevels(raw.alphaTexts, o.dataFile)) throw spacedLevelsError(raw.alphaTexts, o.dataFile);
        if (!o.depthPoints.empty()) refuseRegionOptions(o, raw);
    } catch (const CLI::ExtrasError& e) {
        const bool spaced = looksLikeSpacedLevels(raw.alphaTexts, o.dataFile);
        app.exit(spaced ? CLI::ParseError(spacedLevelsError(raw.alphaTexts, o.dataFile)) : CLI::ParseError(e));
        parsed.exitCode = 2;
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        // CLI11 has a separate code for each kind of error; they collapse to 2, while help and
        // version keep 0.
        parsed.exitCode = code == 0 ? 0 : 2;
    }
    return parsed;
}

std::vector<std::string> outputNames(const ToolOptions& options, std::size_t levels) {
    std::string base = options.output;
    if (options.summary) return {base.empty() ? std::string("-") : base};
    if (base.empty()) base = std::string("Trimmed_region.") + formatName(options.format);
    // One document holds the levels in JSON, and standard output is a single stream, so neither
    // gets a name per level.
    if (levels <= 1 || options.format == OutputFormat::Json || base == "-") return {base};
    const std::string extension = extensionOf(base);
    // The extra 1 removes the dot. With levels 0.1 and 0.25, "r.dat" has the stem "r" and gives
    // r_0.1.dat and r_0.25.dat; a name without an extension just gets the level at its end.
    const std::string stem = extension.empty() ? base : base.substr(0, base.size() - extension.size() - 1);
    std::vector<std::string> names;
    for (const DepthLevel& level : options.alphas)
        names.push_back(stem + "_" + shortestText(level.value) + (extension.empty() ? "" : "." + extension));
    return names;
}

} // namespace zregion::cli
