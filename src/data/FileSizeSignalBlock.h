#pragma once

#include <signal.h>

namespace zregion {

// Keeps SIGXFSZ from the calling thread while the library writes, so a write
// past the host's file-size limit fails with EFBIG instead of killing the
// host. The thread's mask comes back at the end of the scope, and a SIGXFSZ
// that our own writes raised meanwhile is taken off first, so it does not
// strike once unblocked; one the host already had pending stays pending.
class FileSizeSignalBlock {
public:
    FileSizeSignalBlock();
    ~FileSizeSignalBlock();
    FileSizeSignalBlock(const FileSizeSignalBlock&) = delete;
    FileSizeSignalBlock& operator=(const FileSizeSignalBlock&) = delete;

private:
    sigset_t previous_;
    bool pendingBefore_ = false;
};

} // namespace zregion
