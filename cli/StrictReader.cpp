/*
 * Reads a sample laid out as alpha, d, n and the coordinates, and stops at the first deviation
 * with an InputError. readSampleFile loads a file or standard input whole; SampleParser then pulls
 * tokens from the Tokenizer in order, checks each and reports trouble through Failure as
 * name:line:column. Every real number is stored in both double and single precision, so either
 * kind of computation can use the same sample. parseDecimal defines which decimal texts are
 * accepted.
 */
#include "StrictReader.h"

#include "region/Preconditions.h"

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

// The text is a view into the input buffer and is valid only as long as that buffer.
struct Token {
    std::string_view text;
    std::int32_t line = 1;
    std::int32_t column = 1;
};

// Splits the text at whitespace as the library's stream extraction does and
// remembers where every token starts, counting columns in bytes from 1.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : text_(text) {}

    // At the end of the input it returns false and leaves both the token and the recorded end
    // position alone, so endOfLastToken still points behind the last real token.
    bool next(Token& token) {
        skipWhitespace();
        if (pos_ >= text_.size()) return false;
        token.line = line_;
        token.column = column_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !isSpace(text_[pos_])) advance();
        token.text = text_.substr(start, pos_ - start);
        endLine_ = line_;
        endColumn_ = column_;
        return true;
    }

    // Where the last token ended: the place to point at when the file stops too soon.
    Token endOfLastToken() const { return Token{{}, endLine_, endColumn_}; }

private:
    // A fixed list keeps the splitting independent of the locale, unlike std::isspace.
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

    void skipWhitespace() {
        while (pos_ < text_.size() && isSpace(text_[pos_])) advance();
    }

    // The only place that moves pos_, which keeps line and column in step with it.
    void advance() {
        if (text_[pos_] == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
        ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::int32_t line_ = 1;
    std::int32_t column_ = 1;
    std::int32_t endLine_ = 1;
    std::int32_t endColumn_ = 1;
};

class Failure {
public:
    explicit Failure(const std::string& displayName) : name_(displayName) {}

    // Declared noreturn because callers carry on without an else branch after a failed test.
    [[noreturn]] void at(const Token& where, const std::string& message) const {
        std::ostringstream os;
        os << name_ << ':' << where.line << ':' << where.column << ": " << message;
        throw InputError(os.str());
    }

private:
    std::string name_;
};

std::string quoted(std::string_view token) {
    // Longer tokens are cut to 40 bytes so that a message stays readable even when the input is
    // one huge word.
    constexpr std::size_t shown = 40;
    std::string text(token.substr(0, shown));
    if (token.size() > shown) text += "...";
    return "\"" + text + "\"";
}

// Returns a count, not a position, and gives 0 when i is at or past the end.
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
        // Digits may be missing on one side of the point: "5." and ".5" pass, while "." fails the
        // test below.
        fraction = digitsFrom(s, i + 1);
        i += 1 + fraction;
    }
    if (whole == 0 && fraction == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t exponent = digitsFrom(s, i);
        // Refuses "1e" and "1e+", where strtod would quietly read just the 1.
        if (exponent == 0) return false;
        i += exponent;
    }
    // Anything left over makes the text invalid: "1,5" stops at the comma.
    return i == s.size();
}

// isDecimalText refuses these words as well; recognising them first allows a message that says
// coordinates must be finite.
bool namesNonFinite(std::string_view s) {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    std::string lower;
    for (char c : s) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "inf" || lower == "infinity" || lower == "nan";
}

bool parseInteger(std::string_view s, std::int64_t& out) {
    // from_chars accepts no plus sign, so one is removed here, and the next line refuses a second.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '+') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Lets readInteger tell the two errors apart: "2.5" is not an integer, while a string of thirty
// digits is one that is too large.
bool isIntegerText(std::string_view s) {
    std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    return digitsFrom(s, i) > 0 && i + digitsFrom(s, i) == s.size();
}

class SampleParser {
public:
    SampleParser(std::string_view text, const std::string& displayName, const StrictReadOptions& options)
        : tokens_(text), fail_(displayName), options_(options) {}

    // The order follows the file and is also needed by the checks: the bound on n depends on d,
    // and the points need both. The result is moved out, so a parser serves for one call.
    StrictSample parse() {
        readAlpha();
        readDimension();
        readCount();
        readPoints();
        rejectTrailingText();
        return std::move(result_);
    }

private:
    Token expectToken(const std::string& whatIsMissing) {
        Token t;
        if (!tokens_.next(t)) fail_.at(tokens_.endOfLastToken(), "the file ends before " + whatIsMissing);
        return t;
    }

    void readAlpha() {
        const Token t = expectToken("alpha, the depth level");
        DecimalValue v;
        if (!parseDecimal(t.text, v)) fail_.at(t, "expected alpha, a number in (0, 1], found " + quoted(t.text));
        // When the depth level is overridden, the file's alpha need only be a number; its range no
        // longer matters.
        if (!options_.alphaOverridden && depthLevelStatus(v.value) != RegionStatus::Ok)
            fail_.at(t, "alpha must lie in (0, 1], found " + quoted(t.text));
        result_.sample.alpha = v.value;
        result_.sample.alphaRaw = v.rounded;
    }

    // fit tells whether the value passes the computation's own test of it.
    template <class Fit>
    std::int32_t readInteger(const std::string& what, Fit fit, const std::string& bound) {
        const Token t = expectToken(what);
        // Read in 64 bits so that values just beyond 32 bits can be compared and reported. The
        // cast at the end relies on fit to refuse values below the 32-bit range.
        std::int64_t value = 0;
        if (!isIntegerText(t.text)) fail_.at(t, "expected " + what + " as an integer, found " + quoted(t.text));
        if (!parseInteger(t.text, value) || value > std::numeric_limits<std::int32_t>::max())
            fail_.at(t, what + " is too large, found " + quoted(t.text));
        if (!fit(value)) fail_.at(t, what + " must be " + bound + ", found " + quoted(t.text));
        return static_cast<std::int32_t>(value);
    }

    void readDimension() {
        const auto fit = [](std::int64_t d) { return dimensionStatus(d) == RegionStatus::Ok; };
        result_.sample.d = readInteger("the dimension d", fit, "at least " + std::to_string(smallestDimension));
    }

    void readCount() {
        const std::int32_t d = result_.sample.d;
        const auto fit = [d](std::int64_t n) { return pointCountStatus(n, d) == RegionStatus::Ok; };
        result_.sample.n = readInteger("the number of points n", fit, "larger than d = " + std::to_string(d));
    }

    void readPoints() {
        const std::int32_t d = result_.sample.d;
        const std::int32_t n = result_.sample.n;
        for (std::int32_t p = 0; p < n; ++p) {
            std::vector<double> point;
            std::vector<float> raw;
            for (std::int32_t i = 0; i < d; ++i) {
                // The argument counts the coordinates already read: p = 2, d = 3, i = 1 gives 7.
                // It is widened before multiplying because n times d may exceed 32 bits.
                const Token t = readCoordinateToken(std::int64_t(p) * d + i);
                // Line breaks do not separate points, so the line on which each point starts is
                // recorded here.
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
        if (!tokens_.next(t)) {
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
        if (namesNonFinite(t.text)) fail_.at(t, "coordinates must be finite, found " + quoted(t.text));
        if (!parseDecimal(t.text, v)) fail_.at(t, "expected a coordinate, found " + quoted(t.text));
        // "1e999" is valid decimal text, but strtod turns it into infinity.
        if (!std::isfinite(v.value)) fail_.at(t, "coordinate is too large to be finite, found " + quoted(t.text));
        // 1e39 fits a double but not a float. Without singlePrecision it is accepted, and
        // rawPoints then holds an infinity.
        if (options_.singlePrecision && !std::isfinite(v.rounded))
            fail_.at(t, "coordinate is too large for single precision (--raw), found " + quoted(t.text));
        return v;
    }

    void rejectTrailingText() {
        Token t;
        // Whitespace after the last coordinate is allowed, since the tokenizer skips it before
        // looking for a token.
        if (tokens_.next(t)) fail_.at(t, "unexpected text after the last coordinate: " + quoted(t.text));
    }

    Tokenizer tokens_;
    Failure fail_;
    StrictReadOptions options_;
    StrictSample result_;
};

} // namespace

// Leaves out untouched when it returns false. Overflow is not a failure here, so callers must test
// the range or finiteness themselves.
bool parseDecimal(std::string_view token, DecimalValue& out) {
    if (!isDecimalText(token)) return false;
    // A string_view need not be terminated, as strtod and strtof require.
    const std::string text(token);
    // Both precisions round the decimal text directly, so the float equals what
    // the library's own stream extraction stores.
    out.value = std::strtod(text.c_str(), nullptr);
    out.rounded = std::strtof(text.c_str(), nullptr);
    return true;
}

StrictSample readSampleStrictly(std::string_view text, const std::string& displayName,
                                const StrictReadOptions& options) {
    // The parser works on views into text, which must stay alive until this returns.
    return SampleParser(text, displayName, options).parse();
}

StrictSample readSampleFile(const std::string& path, const StrictReadOptions& options) {
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return readSampleStrictly(text, "<stdin>", options);
    }
    std::error_code ec;
    // Opening a directory can succeed on Linux and fail only when reading, so it is tested first.
    // An error in the test itself counts as "no directory" and leaves the report to the open
    // below.
    if (std::filesystem::is_directory(path, ec)) throw InputError(path + ": is a directory, not a data file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(path + ": cannot open the data file: " + std::strerror(errno));
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) throw InputError(path + ": cannot read the data file");
    return readSampleStrictly(text, path, options);
}

} // namespace zregion::cli
