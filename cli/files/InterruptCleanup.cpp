#include "files/InterruptCleanup.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace zregion::cli::InterruptCleanup {
namespace {

constexpr int freeSlot = 0;
constexpr int fillingSlot = 1;
constexpr int liveSlot = 2;
constexpr int slotsPerChunk = 16;
constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

struct Slot {
    std::atomic<int> state{freeSlot};
    char path[PATH_MAX];
};

// The table only grows and its chunks are never freed, so a handler running
// on any thread reads memory that stays valid. A signal handler reaches no
// state but process-wide state; this table is the tool's only such state.
struct Chunk {
    Slot slots[slotsPerChunk];
    std::atomic<Chunk*> next{nullptr};
};

Chunk firstChunk;

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<Chunk*>::is_always_lock_free,
              "the signal handler may use only lock-free atomics");

Slot* slotAt(int index) {
    Chunk* chunk = &firstChunk;
    for (int c = index / slotsPerChunk; c > 0 && chunk; --c) chunk = chunk->next.load();
    return chunk ? &chunk->slots[index % slotsPerChunk] : nullptr;
}

Chunk* nextChunk(Chunk* chunk) {
    Chunk* next = chunk->next.load();
    if (next) return next;
    auto* fresh = new Chunk;
    if (chunk->next.compare_exchange_strong(next, fresh)) return fresh;
    delete fresh;
    return next;
}

// Only async-signal-safe calls: unlink, and raise after the default action
// came back (SA_RESETHAND), so the run ends as the signal would have ended it.
extern "C" void removeAndRaise(int signal) {
    const int savedErrno = errno;
    for (Chunk* chunk = &firstChunk; chunk; chunk = chunk->next.load())
        for (Slot& slot : chunk->slots)
            if (slot.state.load() == liveSlot) ::unlink(slot.path);
    errno = savedErrno;
    ::raise(signal);
}

} // namespace

void install() {
    struct sigaction action {};
    action.sa_handler = removeAndRaise;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int s : handledSignals) sigaddset(&action.sa_mask, s);
    for (int s : handledSignals) {
        struct sigaction previous {};
        // A signal the caller chose to ignore (nohup) stays ignored.
        if (::sigaction(s, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        ::sigaction(s, &action, nullptr);
    }
    // Past a file-size limit a write fails with EFBIG instead of killing the
    // run, so the hidden file is removed and the reason reported.
    ::signal(SIGXFSZ, SIG_IGN);
}

int add(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    Chunk* chunk = &firstChunk;
    for (int base = 0;; base += slotsPerChunk, chunk = nextChunk(chunk)) {
        for (int i = 0; i < slotsPerChunk; ++i) {
            int expected = freeSlot;
            Slot& slot = chunk->slots[i];
            if (!slot.state.compare_exchange_strong(expected, fillingSlot)) continue;
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
            slot.state.store(liveSlot);
            return base + i;
        }
    }
}

void remove(int index) {
    if (index < 0) return;
    if (Slot* slot = slotAt(index)) slot->state.store(freeSlot);
}

bool holds(const std::string& path) {
    for (Chunk* chunk = &firstChunk; chunk; chunk = chunk->next.load())
        for (Slot& slot : chunk->slots)
            if (slot.state.load() == liveSlot && path == slot.path) return true;
    return false;
}

} // namespace zregion::cli::InterruptCleanup
