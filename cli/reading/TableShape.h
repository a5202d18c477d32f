#pragma once

#include "reading/TableDialect.h"

#include <cstddef>
#include <cstdint>

namespace zregion::cli {

// What the reader found out about a table, for the feedback line.
struct TableShape {
    char separator = whitespaceSeparator;
    bool header = false;
    // The first column holds row names (R's and pandas' files) and is no coordinate.
    bool rowNames = false;
    std::size_t fieldsPerRow = 0;
    // Rows skipped for missing or non-numeric values (--drop-missing), and the first of their lines.
    std::size_t droppedRows = 0;
    std::int32_t firstDroppedLine = 0;
};

} // namespace zregion::cli
