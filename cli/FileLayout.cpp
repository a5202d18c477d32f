/*
 * Guesses from the start of a text whether it opens with alpha, d and n or is a plain table, using
 * the word counts and marks of its first two non-blank lines. The helpers return views into the
 * caller's buffer, which must outlive them.
 */
#include "FileLayout.h"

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
        // Trailing blanks leave i equal to start, so no empty word is added.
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

// The line must hold at least one word, because front() is called on its words; firstLines returns
// no other lines.
bool hasTableMarks(std::string_view line) {
    return line.find_first_of(",;\"") != std::string_view::npos || words(line).front().front() == '#';
}

bool isCount(std::string_view word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// strtod needs a terminated string, hence the copy. Comparing end with the text's end refuses
// "0.5x", and a NaN fails both comparisons.
bool isDepthLevel(std::string_view word) {
    const std::string text(word);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && value > 0 && value <= 1;
}

} // namespace

FileLayout guessLayout(std::string_view head) {
    const std::vector<std::string_view> lines = firstLines(head, 2);
    if (lines.empty()) return FileLayout::Counted;
    // A lone line has nothing to be compared with, so only commas, semicolons, quotes or a leading
    // # make it a table.
    if (lines.size() < 2) return hasTableMarks(lines[0]) ? FileLayout::Table : FileLayout::Counted;
    const std::vector<std::string_view> first = words(lines[0]);
    if (first.size() != 3 || hasTableMarks(lines[0])) return FileLayout::Table;
    // Three words above three words is a table, unless the first three read as alpha, d and n.
    if (words(lines[1]).size() == 3 && !(isDepthLevel(first[0]) && isCount(first[1]) && isCount(first[2])))
        return FileLayout::Table;
    // "0.1 2 50" above "1 2 3" arrives here, whereas "1.5 2 3" above "4 5 6" is a table because
    // 1.5 is no depth level.
    return FileLayout::Counted;
}

} // namespace zregion::cli
