#pragma once

#include <string>
#include <string_view>

namespace zregion::cli {

// What separates the fields of a table's rows: a comma, a semicolon, a tab,
// or (' ') any run of spaces and tabs.
constexpr char whitespaceSeparator = ' ';

// The separator that splits every one of the first rows into the same number
// of fields, at least two; tab, semicolon and comma are tried in this order
// (a semicolon table may hold decimal commas), whitespace is the fallback.
char guessSeparator(std::string_view head);

// "comma-separated", "tab-separated", ... for the feedback line.
std::string separatorName(char separator);

} // namespace zregion::cli
