#pragma once

#include "reading/StrictReader.h"
#include "reading/TextSource.h"

namespace zregion::cli {

// Reads a table: rows of numbers split by the separator that the first rows
// use, a header row of names when no field of the first row is a number, and
// a first column of row names when the header has one name fewer than the
// rows or leaves the first name empty. Every row must have as many fields as
// the first; every chosen cell must be a finite number. The sample's alpha is
// left at 1: a table holds no depth level.
StrictSample readTable(TextSource& source, const StrictReadOptions& options);

} // namespace zregion::cli
