#include "geometry/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

namespace zregion {

namespace {

// How long a thread spins for the next range, or for the helpers to finish,
// before it sleeps: a walk opens the ranges of one round a few microseconds
// apart, but between rounds the calling thread works alone for a millisecond
// or more, and a helper spinning through that takes a core the caller, or
// another process, could use.
constexpr std::chrono::microseconds spinTime{50};

// The value of open that tells the helpers to leave.
constexpr std::uint32_t stopped = ~std::uint32_t(0);

// Tells the core that this is a spin, which frees its share of the pipeline.
inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

template <class Ready>
bool spinFor(const Ready& ready) {
    const auto until = std::chrono::steady_clock::now() + spinTime;
    while (true) {
        for (int i = 0; i < 64; ++i) {
            if (ready()) return true;
            relax();
        }
        if (std::chrono::steady_clock::now() >= until) return false;
    }
}

} // namespace

WorkerPool::WorkerPool(unsigned threads) : threads(std::max(threads, 1u)) {}

std::size_t WorkerPool::blockFor(std::size_t count, std::size_t least, std::size_t most) const {
    most = std::max<std::size_t>(most, 1);
    least = std::clamp<std::size_t>(least, 1, most);
    return std::clamp<std::size_t>(count / (4 * std::size_t(threads)), least, most);
}

// A thread the system refuses leaves the blocks to the threads there are.
void WorkerPool::startHelpers() {
    try {
        helpers.reserve(threads - 1);
        for (unsigned w = 1; w < threads; ++w) helpers.emplace_back([this, w] { helperLoop(w); });
    } catch (...) {
    }
}

void WorkerPool::start() {
    if (started || threads == 1) return;
    started = true;
    try {
        starter = std::thread([this] { startHelpers(); });
    } catch (...) {
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(sleepMutex);
        open.store(stopped);
    }
    wake.notify_all();
    // Helpers started after the stop see it at once.
    if (starter.joinable()) starter.join();
    for (std::thread& t : helpers) t.join();
}

// Blocks are claimed from an atomic counter; their bounds are multiples of
// the block, whichever thread claims them.
void WorkerPool::runBlocks(unsigned worker) {
    while (!failed.load(std::memory_order_relaxed)) {
        const std::size_t begin = next.fetch_add(block);
        if (begin >= count) return;
        try {
            (*task)(begin, std::min(count, begin + block), worker);
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureMutex);
            if (!failure) failure = std::current_exception();
            failed = true;
        }
    }
}

// A helper registers as a sleeper before it looks at open for the last
// time, so the caller, which opens a range before it counts the sleepers,
// either sees it asleep and wakes it or is seen by it.
std::uint32_t WorkerPool::awaitRange(std::uint32_t seen) {
    std::uint32_t range = 0;
    const auto fresh = [&] {
        range = open.load();
        return range != 0 && range != seen;
    };
    if (spinFor(fresh)) return range;
    std::unique_lock<std::mutex> lock(sleepMutex);
    sleepers.fetch_add(1);
    wake.wait(lock, fresh);
    sleepers.fetch_sub(1);
    return range;
}

// The caller closes a range before it waits for busy to fall to zero, so a
// helper counted in busy that still finds the range open may read its
// fields until it leaves: they stay put until then.
bool WorkerPool::joinRange(std::uint32_t range) {
    busy.fetch_add(1);
    return open.load() == range;
}

void WorkerPool::leaveRange() {
    if (busy.fetch_sub(1) == 1 && callerAsleep.load()) {
        std::lock_guard<std::mutex> lock(sleepMutex);
        done.notify_all();
    }
}

void WorkerPool::helperLoop(unsigned worker) {
    std::uint32_t seen = 0;
    while (true) {
        const std::uint32_t range = awaitRange(seen);
        if (range == stopped) return;
        if (joinRange(range)) runBlocks(worker);
        leaveRange();
        seen = range;
    }
}

// The last block of a range may still run on a helper; the caller sleeps
// only once a spin did not see it end.
void WorkerPool::awaitHelpers() {
    const auto idle = [&] { return busy.load() == 0; };
    if (spinFor(idle)) return;
    std::unique_lock<std::mutex> lock(sleepMutex);
    callerAsleep.store(true);
    done.wait(lock, idle);
    callerAsleep.store(false);
}

void WorkerPool::openRange(std::size_t total, std::size_t blockSize, const Task& work) {
    task = &work;
    count = total;
    block = blockSize;
    next.store(0, std::memory_order_relaxed);
    failure = nullptr;
    failed.store(false, std::memory_order_relaxed);
    lastRange = lastRange + 1 == stopped ? 1 : lastRange + 1;
    open.store(lastRange);
    if (sleepers.load() > 0) {
        std::lock_guard<std::mutex> lock(sleepMutex);
        wake.notify_all();
    }
}

void WorkerPool::forEach(std::size_t total, std::size_t blockSize, const Task& work) {
    blockSize = std::max<std::size_t>(blockSize, 1);
    // A range of one block is not worth waking the helpers for.
    if (threads == 1 || total <= blockSize) {
        for (std::size_t begin = 0; begin < total; begin += blockSize) work(begin, std::min(total, begin + blockSize), 0);
        return;
    }
    start();
    openRange(total, blockSize, work);
    runBlocks(0);
    open.store(0);
    awaitHelpers();
    task = nullptr;
    if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
}

// The cores this process may run on (a CPU set or a container may allow
// fewer than the machine has): more threads than those only take turns.
unsigned availableThreads() {
#if defined(__linux__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1u, unsigned(CPU_COUNT(&allowed)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace zregion
