#include "reading/TableDialect.h"

#include <vector>

namespace zregion::cli {
namespace {

constexpr std::size_t rowsLookedAt = 10;

// The rows among the first bytes that hold data or names: no comments, no
// blank lines, and not the last line when it may be cut short.
std::vector<std::string_view> sampleRows(std::string_view head) {
    std::vector<std::string_view> rows;
    std::size_t start = 0;
    while (start < head.size() && rows.size() < rowsLookedAt) {
        const std::size_t end = head.find('\n', start);
        if (end == std::string_view::npos && !rows.empty()) break;
        const std::string_view line = head.substr(start, (end == std::string_view::npos ? head.size() : end) - start);
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos && line[first] != '#') rows.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return rows;
}

std::size_t fieldCount(std::string_view row, char separator) {
    std::size_t fields = 1;
    bool quoted = false;
    for (char c : row) {
        if (c == '"') quoted = !quoted;
        else if (c == separator && !quoted) ++fields;
    }
    return fields;
}

// R's write.table leaves the row names' column out of the header, so the
// first row may hold one field fewer than the others.
bool splitsEvenly(const std::vector<std::string_view>& rows, char separator) {
    const std::size_t fields = fieldCount(rows.back(), separator);
    if (fields < 2) return false;
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (fieldCount(rows[i], separator) != fields) return false;
    const std::size_t first = fieldCount(rows.front(), separator);
    return first == fields || (first + 1 == fields && first >= 2);
}

} // namespace

char guessSeparator(std::string_view head) {
    const std::vector<std::string_view> rows = sampleRows(head);
    if (rows.empty()) return whitespaceSeparator;
    for (char separator : {'\t', ';', ','})
        if (splitsEvenly(rows, separator)) return separator;
    // A ragged row among the first: the separator the first row uses, so that
    // the ragged row is named as such.
    for (char separator : {'\t', ';', ','})
        if (fieldCount(rows.front(), separator) >= 2) return separator;
    return whitespaceSeparator;
}

std::string separatorName(char separator) {
    switch (separator) {
    case ',': return "comma-separated";
    case ';': return "semicolon-separated";
    case '\t': return "tab-separated";
    default: return "whitespace-separated";
    }
}

} // namespace zregion::cli
