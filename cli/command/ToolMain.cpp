#include "command/ToolMain.h"

#include "command/CommandLine.h"
#include "command/DepthRun.h"
#include "reading/StrictReader.h"
#include "command/ToolRun.h"
#include "reading/VisibleText.h"

#include <iostream>
#include <new>

namespace zregion::cli {

int toolMain(int argc, char** argv, void (*beforeRun)()) {
    const ParsedCommandLine parsed = parseCommandLine(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    if (beforeRun) beforeRun();
    try {
        return parsed.options.depthPoints.empty() ? runTool(parsed.options) : runDepthTool(parsed.options);
    } catch (const InputError& e) {
        // Messages that start with file:line:column stay as they are, so editors can jump to the place.
        std::cerr << visibleText(e.what()) << "\n";
        return 2;
    } catch (const ComputationError& e) {
        std::cerr << "zregion: " << visibleText(e.what()) << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        std::cerr << "zregion: out of memory\n";
        return 1;
    } catch (const std::exception& e) {
        // Paths and option values come from the user and may hold control bytes.
        std::cerr << "zregion: " << visibleText(e.what()) << "\n";
        return 2;
    }
}

} // namespace zregion::cli
