#include "entry/DoveviRO.h"

#include "entry/RunDriver.h"

#ifndef ZREGION_BATCH_MODE
#define ZREGION_BATCH_MODE 0
#endif

namespace {

// The run mode is fixed when the library is built; true is single-file mode.
constexpr bool singleFileMode = ZREGION_BATCH_MODE != 1;

// A host that passes no string gets the behaviour of an empty one.
const char* firstOrEmpty(char** strings) {
    return strings && strings[0] ? strings[0] : "";
}

} // namespace

extern "C" void DoveviRO(char** fileNames, char** directories) {
    try {
        if constexpr (singleFileMode)
            zregion::runSingleFile(firstOrEmpty(fileNames), firstOrEmpty(directories));
        else
            zregion::runBatch();
    } catch (...) {
    }
}
