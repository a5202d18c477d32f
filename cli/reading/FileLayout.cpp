#include "reading/FileLayout.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace zregion::cli {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The non-blank lines among the first bytes; the last may be cut short.
std::vector<std::string_view> firstLines(std::string_view head, std::size_t wanted) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < head.size() && lines.size() < wanted) {
        std::size_t end = head.find('\n', start);
        if (end == std::string_view::npos) end = head.size();
        const std::string_view line = head.substr(start, end - start);
        if (!words(line).empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool hasTableMarks(std::string_view line) {
    return line.find_first_of(",;\"") != std::string_view::npos || words(line).front().front() == '#';
}

bool isCount(std::string_view word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isDepthLevel(std::string_view word) {
    const std::string text(word);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && value > 0 && value <= 1;
}

} // namespace

FileLayout guessLayout(std::string_view head) {
    const std::vector<std::string_view> lines = firstLines(head, 3);
    if (lines.empty()) return FileLayout::Counted;
    if (lines.size() < 2) return hasTableMarks(lines[0]) ? FileLayout::Table : FileLayout::Counted;
    if (hasTableMarks(lines[0])) return FileLayout::Table;
    const std::vector<std::string_view> first = words(lines[0]);
    const std::size_t below = words(lines[1]).size();
    if (first.size() > 3) return FileLayout::Table;
    // Line ends mean nothing in the counted layout, so alpha, d and n may stand on up to three lines.
    std::vector<std::string_view> start;
    for (std::string_view line : lines)
        for (std::string_view w : words(line)) start.push_back(w);
    const bool readsAsHeader = start.size() >= 3 && isDepthLevel(start[0]) && isCount(start[1]) && isCount(start[2]);
    // Three words above three words is a table, unless the first three read as alpha, d and n.
    if (first.size() == 3) return below == 3 && !readsAsHeader ? FileLayout::Table : FileLayout::Counted;
    // Fewer words on the first line: alpha, d and n spread over lines, but not pairs above pairs.
    return readsAsHeader && !(first.size() == 2 && below == 2) ? FileLayout::Counted : FileLayout::Table;
}

} // namespace zregion::cli
