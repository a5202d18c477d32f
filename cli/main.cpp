#include "CommandLine.h"
#include "InterruptCleanup.h"
#include "StrictReader.h"
#include "ToolRun.h"

#include <iostream>
#include <new>

int main(int argc, char** argv) {
    using namespace zregion::cli;
    const ParsedCommandLine parsed = parseCommandLine(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    InterruptCleanup::install();
    try {
        return runTool(parsed.options);
    } catch (const InputError& e) {
        // Messages that start with file:line:column stay as they are, so editors can jump to the place.
        std::cerr << e.what() << "\n";
        return 2;
    } catch (const ComputationError& e) {
        std::cerr << "zregion: " << e.what() << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        std::cerr << "zregion: out of memory\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "zregion: " << e.what() << "\n";
        return 2;
    }
}
