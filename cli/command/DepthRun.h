#pragma once

#include "command/CommandLine.h"

namespace zregion::cli {

// Reads the data and the points that --depth names, computes the depth of
// every point and writes them as a CSV table, to -o or standard output.
// Returns the exit code; throws UsageError, InputError and ComputationError
// (data on which no depth is defined, such as flat data).
int runDepthTool(const ToolOptions& options);

} // namespace zregion::cli
