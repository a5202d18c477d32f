#pragma once

#include "command/CommandLine.h"

#include <stdexcept>

namespace zregion::cli {

// A run that cannot go on for a reason of the command line or the file system (exit code 2).
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A computation that gave no region, or a region that failed its check (exit code 1).
class ComputationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads, computes every depth level, and writes all outputs only when every
// level succeeded. Returns the exit code; throws the errors above and InputError.
int runTool(const ToolOptions& options);

} // namespace zregion::cli
