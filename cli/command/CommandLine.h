#pragma once

#include "pictures/Canvas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zregion::cli {

enum class OutputFormat { Dat, Json, Off, Obj };

struct DepthLevel {
    std::string text;  // as given, for the float the library would read from it
    double value = 0;
    float rounded = 0;
};

struct ToolOptions {
    std::string dataFile;
    std::string output;  // empty: the default name for the format
    OutputFormat format = OutputFormat::Dat;
    // The output's extension names no format (r.xlsx), so dat text is written under it.
    bool formatByDefault = false;
    std::vector<DepthLevel> alphas;  // empty: the file's alpha
    std::string plot;  // the picture's file, empty for none
    PictureKind plotKind = PictureKind::Svg;
    // Only the picture is asked for: a picture with neither -o, --format nor
    // --check. No region file is written, and the picture of d = 2 or d > 3
    // needs no d-dimensional region.
    bool pictureOnly = false;
    // A table's columns by name or number, and the axis names for files without a header.
    std::vector<std::string> columns;
    std::vector<std::string> labels;
    bool dropMissing = false;
    bool quiet = false;
    bool raw = false;
    bool check = false;
    std::optional<std::uint64_t> joggleSeed;
    // Threads for the computation; 0: every core. Outputs do not depend on it.
    unsigned threads = 0;
    // Refuse data with ties instead of joggling them.
    bool noJoggle = false;
    // One CSV row per depth level (facets, vertices, volume, barycentre)
    // instead of the regions; the picture is then the scale curve.
    bool summary = false;
    // Resident bytes the computation may hold; 0 takes a share of the free memory.
    std::size_t memoryLimit = 0;
    // The points whose depth the run writes instead of a region: a file, "-"
    // for standard input or "self" for the data points; empty for a region.
    std::string depthPoints;
};

// The parsed options, or the exit code when parsing ended the run (help,
// version: 0; a usage error, already reported on standard error: 2).
struct ParsedCommandLine {
    ToolOptions options;
    std::optional<int> exitCode;
};

ParsedCommandLine parseCommandLine(int argc, char** argv);

// The file each depth level goes to: the output name itself for one level or
// a JSON document, otherwise the name with the level before its extension.
std::vector<std::string> outputNames(const ToolOptions& options, std::size_t levels);

const char* formatName(OutputFormat format);

// The extension after the last dot of the file name, in lower case; empty when there is none.
std::string lowerExtension(const std::string& path);

} // namespace zregion::cli
