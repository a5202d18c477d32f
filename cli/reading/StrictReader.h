#pragma once

#include "reading/FileLayout.h"
#include "reading/TableShape.h"
#include "run/RegionRun.h"

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zregion::cli {

// A data file the tool refuses, with a message that names file, line and column.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StrictReadOptions {
    // The file's alpha is replaced on the command line, so its value need only be a number.
    bool alphaOverridden = false;
    // The computation will run in single precision, where a coordinate beyond FLT_MAX overflows.
    bool singlePrecision = false;
    // The table's columns to read, by name or by number from 1; empty: all of them.
    std::vector<std::string> columns;
    // Rows of a table with missing or non-numeric values are skipped instead of refused.
    bool dropMissing = false;
    // The file holds points to evaluate, not the data of a region: one point is enough.
    bool anyPointCount = false;
};

struct StrictSample {
    Sample sample;
    // The line on which each point's first coordinate stands, for messages about points.
    std::vector<std::int32_t> pointLines;
    FileLayout layout = FileLayout::Counted;
    TableShape table;  // for a table only
    bool byteOrderMark = false;
    // A counted file whose every line holds as many numbers as its first, so
    // that it reads as a headerless table of this many rows too; 0 otherwise.
    std::int32_t tableRows = 0;
    std::int32_t tableColumns = 0;
};

// Which way a file that reads both ways was read, and how to read it the other way.
std::string layoutChoiceText(const StrictSample& input, const std::string& shownName, bool alphaOverridden);

// Reads the text of a data file and accepts only a well-formed one: either
// alpha, d and n, then exactly n * d finite coordinates and nothing else, or
// a table of finite numbers (see TableReader.h).
StrictSample readSampleStream(std::istream& in, const std::string& displayName,
                              const StrictReadOptions& options = {});

// Reads a file (or standard input for "-") and parses it strictly.
StrictSample readSampleFile(const std::string& path, const StrictReadOptions& options = {});

// The number a token like "0.25" denotes when it is a decimal number, in both precisions.
struct DecimalValue {
    double value = 0;
    float rounded = 0;
};
bool parseDecimal(std::string_view token, DecimalValue& out);

// "inf", "-Infinity", "nan", ...: names of values that are not finite.
bool namesNonFinite(std::string_view token);

} // namespace zregion::cli
