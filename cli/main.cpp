#include "files/InterruptCleanup.h"
#include "command/ToolMain.h"

// The signal handlers belong to the tool's own process; the tests run
// toolMain in theirs without them.
int main(int argc, char** argv) { return zregion::cli::toolMain(argc, argv, zregion::cli::InterruptCleanup::install); }
