/*
 * Blocks SIGXFSZ on construction and notes whether one was already pending; destruction consumes a
 * newly pending one before the saved mask returns.
 */
#include "data/FileSizeSignalBlock.h"

#include <pthread.h>
#include <time.h>

namespace zregion {

namespace {

sigset_t fileSizeSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGXFSZ);
    return set;
}

bool fileSizeSignalPending() {
    sigset_t pending;
    sigemptyset(&pending);
    return ::sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
}

} // namespace

FileSizeSignalBlock::FileSizeSignalBlock() {
    const sigset_t blocked = fileSizeSignal();
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
    pendingBefore_ = fileSizeSignalPending();
}

FileSizeSignalBlock::~FileSizeSignalBlock() {
    if (!pendingBefore_ && fileSizeSignalPending()) {
        const sigset_t taken = fileSizeSignal();
        // A zero timeout makes sigtimedwait poll, so the destructor does not hang if another
        // thread took a process-wide signal after the check.
        const timespec now{0, 0};
        ::sigtimedwait(&taken, nullptr, &now);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

} // namespace zregion
