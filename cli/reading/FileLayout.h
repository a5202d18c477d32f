#pragma once

#include <string_view>

namespace zregion::cli {

enum class FileLayout {
    // "alpha d n" and then the n * d coordinates, as the library reads them.
    Counted,
    // Rows of numbers, with or without a header row of column names.
    Table,
};

// Decides the layout from the file's first bytes. A counted file starts with
// a line of three whitespace-separated words (alpha, d, n); when its second
// line has three words too, they must read as a level in (0, 1] and two
// counts, else the two lines are rows of a three-column table. A file of
// one line without commas, semicolons, quotes or comments is read as counted.
FileLayout guessLayout(std::string_view head);

} // namespace zregion::cli
