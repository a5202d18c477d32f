#include "zregion/DoveviRO.h"

#include "entry/RunDriver.h"

#include <mutex>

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

// The timing figures and the batch sums are shared by the whole process, so
// calls from several threads take turns instead of corrupting them.
std::mutex& callLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

extern "C" void DoveviRO(char** fileNames, char** directories) {
    try {
        const std::lock_guard<std::mutex> turn(callLock());
        if constexpr (singleFileMode)
            zregion::runSingleFile(firstOrEmpty(fileNames), firstOrEmpty(directories));
        else
            zregion::runBatch();
    } catch (...) {
    }
}
