#pragma once

namespace zregion::cli {

// The whole tool: parses the command line, runs, and turns every error into
// its message on standard error and its exit code (2 bad input or usage, 1 no
// region). beforeRun, when given, is called once the command line is parsed
// and before anything is read or written. The tests call it in-process.
int toolMain(int argc, char** argv, void (*beforeRun)() = nullptr);

} // namespace zregion::cli
