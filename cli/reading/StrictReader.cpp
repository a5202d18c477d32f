/*
 * Turns a data file or standard input into a StrictSample, or throws InputError at the first thing
 * that does not fit. readSampleFile opens the path, and readSampleStream wraps the stream in a
 * TextSource, guesses the layout from its buffered start and hands it to readTable or to
 * SampleParser. SampleParser pulls whitespace-separated words from a Tokenizer in a fixed order,
 * alpha, d, n and then the coordinates, since the later steps rely on d and n. On the way it
 * counts the numbers on the lines, so that a file that would also pass as a table can be reported.
 */
#include "reading/StrictReader.h"

#include "wording/NumberText.h"
#include "region/Preconditions.h"
#include "reading/TableReader.h"
#include "reading/TextSource.h"
#include "reading/VisibleText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>

namespace zregion::cli {
namespace {

struct Token {
    std::string text;
    std::int32_t line = 1;
    std::int32_t column = 1;
};

// Splits the text at whitespace as the library's stream extraction does and
// remembers where every token starts, counting columns in bytes from 1.
class Tokenizer {
public:
    explicit Tokenizer(TextSource& source) : source_(source) {}

    // Returns false and leaves token alone when only whitespace remains; end_ then still marks the
    // last real token.
    bool next(Token& token) {
        while (isSpace(source_.peek())) source_.get();
        if (source_.peek() < 0) return false;
        const TextPlace start = source_.place();
        token = Token{{}, start.line, start.column};
        while (source_.peek() >= 0 && !isSpace(source_.peek())) {
            // The test comes before the append, so a token never grows beyond longestField bytes,
            // even in a file without any whitespace.
            if (token.text.size() >= longestField)
                source_.failAt(start, "a word longer than " + std::to_string(longestField) +
                                          " bytes: this is not a data file");
            token.text += char(source_.get());
        }
        end_ = source_.place();
        return true;
    }

    // Where the last token ended: the place to point at when the file stops too soon.
    Token endOfLastToken() const { return Token{{}, end_.line, end_.column}; }

private:
    static bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

    TextSource& source_;
    TextPlace end_;
};

// Keeps a reference to the source, which therefore has to outlive it. at() does not return, so
// callers go on after a failed test without an else.
class Failure {
public:
    explicit Failure(const TextSource& source) : source_(source) {}

    [[noreturn]] void at(const Token& where, const std::string& message) const {
        source_.failAt(TextPlace{where.line, where.column}, message);
    }

private:
    const TextSource& source_;
};


// Counts the digits from i on; an i at or past the end gives 0, which lets isDecimalText look
// behind a final point as in "5.".
std::size_t digitsFrom(std::string_view s, std::size_t i) {
    std::size_t j = i;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    return j - i;
}

// Optional sign, digits with an optional decimal point, optional exponent:
// the numbers the data file may hold, and nothing that strtod accepts beyond
// them (hexadecimal, inf, nan, a comma as decimal point).
bool isDecimalText(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t whole = digitsFrom(s, i);
    i += whole;
    std::size_t fraction = 0;
    if (i < s.size() && s[i] == '.') {
        fraction = digitsFrom(s, i + 1);
        i += 1 + fraction;
    }
    // One side of the point may be empty, so "5." and ".5" pass, while ".", "+" and "e5" have no
    // digit here and fail.
    if (whole == 0 && fraction == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t exponent = digitsFrom(s, i);
        if (exponent == 0) return false;
        i += exponent;
    }
    // Leftover characters refuse the text: for "-1.5e3" i runs through 1, 2, 4, 5 and 6 and meets
    // the size, while "1,5" stops at 1 of 3.
    return i == s.size();
}

} // namespace

bool namesNonFinite(std::string_view s) {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    // Every name starts with an i or an n, and no number does: a coordinate leaves here.
    if (s.empty() || ((s[0] | 0x20) != 'i' && (s[0] | 0x20) != 'n')) return false;
    std::string lower;
    for (char c : s) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "inf" || lower == "infinity" || lower == "nan";
}

namespace {

bool parseInteger(std::string_view s, std::int64_t& out) {
    // from_chars takes a minus sign but no plus sign, so the plus is removed first.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '+') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Looks at the form alone, so that readInteger can tell "2.5", which is no integer, from a row of
// twenty nines, which is one but does not fit.
bool isIntegerText(std::string_view s) {
    std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    return digitsFrom(s, i) > 0 && i + digitsFrom(s, i) == s.size();
}

class SampleParser {
public:
    SampleParser(TextSource& source, const StrictReadOptions& options)
        : tokens_(source), fail_(source), options_(options) {}

    // Runs once per parser, because result_ is moved out at the end. noteTableReading comes last,
    // when the numbers of the whole file have been counted.
    StrictSample parse() {
        readAlpha();
        readDimension();
        readCount();
        readPoints();
        rejectTrailingText();
        noteTableReading();
        return std::move(result_);
    }

private:
    Token expectToken(const std::string& whatIsMissing) {
        Token t;
        if (!tokens_.next(t)) fail_.at(tokens_.endOfLastToken(), "the file ends before " + whatIsMissing);
        countOnItsLine(t);
        return t;
    }

    // The numbers on each line, to tell whether the lines are rows of one width.
    void countOnItsLine(const Token& t) {
        if (t.line != line_) {
            closeLine();
            line_ = t.line;
        }
        ++onLine_;
    }

    void closeLine() {
        if (onLine_ == 0) return;
        if (lines_ == 0) width_ = onLine_;
        // -1 marks lines of unequal width and is final, since a line being closed holds at least
        // one number and cannot equal it.
        if (onLine_ != width_) width_ = -1;
        ++lines_;
        onLine_ = 0;
    }

    // Rows of at least two numbers, more rows than columns: a table the tool would read as well.
    void noteTableReading() {
        // No further token closes the last line, so it is closed here.
        closeLine();
        // Five lines of three numbers starting with "0.25 3 4" give width_ 3 and lines_ 5 and are
        // noted; unequal lines have width_ -1 and leave here.
        if (width_ < 2 || lines_ <= width_) return;
        result_.tableRows = lines_;
        result_.tableColumns = width_;
    }

    void readAlpha() {
        const Token t = expectToken("alpha, the depth level");
        DecimalValue v;
        if (!parseDecimal(t.text, v)) fail_.at(t, "expected alpha, a number in (0, 1], found " + quotedText(t.text));
        if (!options_.alphaOverridden && depthLevelStatus(v.value) != RegionStatus::Ok)
            fail_.at(t, "alpha must lie in (0, 1], found " + quotedText(t.text));
        result_.sample.alpha = v.value;
        result_.sample.alphaRaw = v.rounded;
    }

    // fit tells whether the value passes the computation's own test of it.
    template <class Fit>
    std::int32_t readInteger(const std::string& what, Fit fit, const std::string& bound) {
        const Token t = expectToken(what);
        std::int64_t value = 0;
        if (!isIntegerText(t.text)) fail_.at(t, "expected " + what + " as an integer, found " + quotedText(t.text));
        // The value is compared as 64 bits before it is narrowed, so 3000000000 is refused and
        // does not wrap around in the cast below.
        if (!parseInteger(t.text, value) || value > std::numeric_limits<std::int32_t>::max())
            fail_.at(t, what + " is too large, found " + quotedText(t.text));
        if (!fit(value)) fail_.at(t, what + " must be " + bound + ", found " + quotedText(t.text));
        return static_cast<std::int32_t>(value);
    }

    void readDimension() {
        const auto fit = [](std::int64_t d) { return dimensionStatus(d) == RegionStatus::Ok; };
        result_.sample.d = readInteger("the dimension d", fit, "at least " + std::to_string(smallestDimension));
    }

    void readCount() {
        const std::int32_t d = result_.sample.d;
        const bool any = options_.anyPointCount;
        const auto fit = [d, any](std::int64_t n) { return any ? n >= 1 : pointCountStatus(n, d) == RegionStatus::Ok; };
        result_.sample.n = readInteger("the number of points n", fit, any ? "at least 1" : "larger than d = " + std::to_string(d));
    }

    void readPoints() {
        const std::int32_t d = result_.sample.d;
        const std::int32_t n = result_.sample.n;
        // The vectors grow as coordinates arrive and nothing is reserved from n, so a huge n in a
        // short file ends in a message and not in a huge allocation.
        for (std::int32_t p = 0; p < n; ++p) {
            std::vector<double> point;
            std::vector<float> raw;
            for (std::int32_t i = 0; i < d; ++i) {
                // Widened before multiplying, because p * d can pass the 32-bit range. For d = 3,
                // point 2 and i = 1 this gives 7 coordinates already read.
                const Token t = readCoordinateToken(std::int64_t(p) * d + i);
                if (i == 0) result_.pointLines.push_back(t.line);
                DecimalValue v = coordinateValue(t);
                point.push_back(v.value);
                raw.push_back(v.rounded);
            }
            result_.sample.points.push_back(std::move(point));
            result_.sample.rawPoints.push_back(std::move(raw));
        }
    }

    Token readCoordinateToken(std::int64_t readSoFar) {
        Token t;
        const bool found = tokens_.next(t);
        if (found) countOnItsLine(t);
        if (!found) {
            const std::int64_t total = std::int64_t(result_.sample.n) * result_.sample.d;
            std::ostringstream os;
            os << "the file ends after " << readSoFar << " of the " << total << " coordinates (n = "
               << result_.sample.n << " points in d = " << result_.sample.d << " dimensions)";
            fail_.at(tokens_.endOfLastToken(), os.str());
        }
        return t;
    }

    DecimalValue coordinateValue(const Token& t) const {
        DecimalValue v;
        if (namesNonFinite(t.text)) fail_.at(t, "coordinates must be finite, found " + quotedText(t.text));
        if (!parseDecimal(t.text, v)) fail_.at(t, "expected a coordinate, found " + quotedText(t.text));
        if (!std::isfinite(v.value)) fail_.at(t, "coordinate is too large to be finite, found " + quotedText(t.text));
        // 1e39 is finite as a double but infinite as a float; without single precision it is
        // accepted, and rawPoints then holds an infinity.
        if (options_.singlePrecision && !std::isfinite(v.rounded))
            fail_.at(t, "coordinate is too large for single precision (--raw), found " + quotedText(t.text));
        return v;
    }

    void rejectTrailingText() {
        Token t;
        if (tokens_.next(t)) fail_.at(t, "unexpected text after the last coordinate: " + quotedText(t.text));
    }

    Tokenizer tokens_;
    Failure fail_;
    StrictReadOptions options_;
    StrictSample result_;
    std::int32_t line_ = 0, onLine_ = 0, lines_ = 0, width_ = 0;
};

} // namespace

// Returns false, leaving out alone, for text that is not decimal. A number too large for a type
// still gives true with an infinite value, so callers that need a finite one have to test for it.
bool parseDecimal(std::string_view token, DecimalValue& out) {
    if (!isDecimalText(token)) return false;
    // Both precisions round the decimal text directly, so the float equals what
    // the library's own stream extraction stores. from_chars rounds as strtod
    // and strtof do, without a copy of the text; a leading '+' and a value
    // beyond either range are left to them.
    const char* end = token.data() + token.size();
    const std::from_chars_result wide = std::from_chars(token.data(), end, out.value);
    const std::from_chars_result narrow = std::from_chars(token.data(), end, out.rounded);
    // If either call fails, out may be half filled, and the lines below set both values again.
    // "1e39" fits the double alone and goes that way.
    if (wide.ec == std::errc{} && wide.ptr == end && narrow.ec == std::errc{} && narrow.ptr == end) return true;
    // strtod and strtof need a terminating null, which a string_view does not promise.
    const std::string text(token);
    out.value = std::strtod(text.c_str(), nullptr);
    out.rounded = std::strtof(text.c_str(), nullptr);
    return true;
}

namespace {

// A table's columns are chosen on the command line; a counted file has no columns to choose.
void refuseTableOptions(const TextSource& source, const StrictReadOptions& options) {
    const char* option = !options.columns.empty() ? "--columns" : options.dropMissing ? "--drop-missing" : nullptr;
    if (option)
        throw InputError(visibleText(source.name()) + ": " + option +
                         " applies to tables, and this file is read as \"alpha d n\" and its points");
}

StrictSample readCounted(TextSource& source, const StrictReadOptions& options) {
    if (source.hadByteOrderMark())
        source.failAt(TextPlace{}, "the file starts with a byte order mark (\\xef\\xbb\\xbf), which the library "
                                   "cannot read; save the file without it");
    refuseTableOptions(source, options);
    return SampleParser(source, options).parse();
}

} // namespace

StrictSample readSampleStream(std::istream& in, const std::string& displayName, const StrictReadOptions& options) {
    TextSource source(in, displayName);
    // head() shows buffered bytes without consuming them, so the reader chosen here still starts
    // at the first one.
    if (guessLayout(source.head()) == FileLayout::Table) {
        // Said before a long table is read: a table holds no depth level.
        if (!options.alphaOverridden)
            throw InputError(visibleText(displayName) + " is a table, and a table holds no depth level: give it "
                             "with -a, for example zregion -a 0.25 " + visibleText(displayName) +
                             " (several levels: -a 0.1,0.25,0.5)");
        return readTable(source, options);
    }
    return readCounted(source, options);
}

// Makes sense only when input.tableRows is not 0. shownName goes into the text unchanged, so the
// caller has to make it printable.
std::string layoutChoiceText(const StrictSample& input, const std::string& shownName, bool alphaOverridden) {
    const Sample& s = input.sample;
    std::ostringstream os;
    os << shownName << " reads both as \"alpha d n\" and its points and as a table of " << input.tableRows
       << " rows and " << input.tableColumns << " columns: it was read as alpha " << shortestText(s.alpha)
       << (alphaOverridden ? " (replaced by -a)" : "") << ", d = " << s.d << ", n = " << s.n
       << ", its first line no point; to read it as a table, add a header row of column names or separate the "
          "columns with commas";
    return os.str();
}

StrictSample readSampleFile(const std::string& path, const StrictReadOptions& options) {
    if (path == "-") return readSampleStream(std::cin, "<stdin>", options);
    const std::string shown = visibleText(path);
    std::error_code ec;
    // With an error code the test does not throw: a path that cannot be examined counts as no
    // directory, and opening it below reports the failure.
    if (std::filesystem::is_directory(path, ec)) throw InputError(shown + ": is a directory, not a data file");
    // Binary mode keeps the line ends as they are in the file, so columns count its real bytes on
    // Windows as well.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(shown + ": cannot open the data file: " + std::strerror(errno));
    // The path is passed as given, because failAt applies visibleText to the name itself.
    return readSampleStream(in, path, options);
}

} // namespace zregion::cli
