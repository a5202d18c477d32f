#include "geometry/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

namespace zregion {

namespace {

// How long a thread polls for the next range, or for the helpers to finish,
// before it sleeps: a walk hands out a range every few tens of microseconds,
// and waking a sleeping thread costs about as much.
constexpr std::chrono::microseconds pollTime{200};

template <class Ready>
bool pollFor(const Ready& ready) {
    const auto until = std::chrono::steady_clock::now() + pollTime;
    while (true) {
        for (int i = 0; i < 64; ++i)
            if (ready()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::yield();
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
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        generation.fetch_add(1);
    }
    wake.notify_all();
    // Helpers started after the stop see it at once.
    if (starter.joinable()) starter.join();
    for (std::thread& t : helpers) t.join();
}

// Blocks are claimed from an atomic counter; the range's other fields stay
// put while any helper is busy, since forEach waits for them all.
void WorkerPool::runBlocks(unsigned worker) {
    while (!failed.load(std::memory_order_relaxed)) {
        const std::size_t begin = next.fetch_add(block);
        if (begin >= count) return;
        try {
            (*task)(begin, std::min(count, begin + block), worker);
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            if (!failure) failure = std::current_exception();
            failed = true;
        }
    }
}

// A helper joins a range under the lock, so it never sees one half set up,
// and leaves it without the lock unless it is the last to leave.
void WorkerPool::helperLoop(unsigned worker) {
    std::size_t seen = 0;
    while (true) {
        pollFor([&] { return generation.load(std::memory_order_acquire) != seen; });
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [&] { return generation.load() != seen; });
        if (stopping) return;
        seen = generation.load();
        busy.fetch_add(1);
        lock.unlock();
        runBlocks(worker);
        if (busy.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> last(mutex);
            done.notify_all();
        }
    }
}

// A helper that woke late finds no block left; waiting for busy to fall to
// zero covers the helpers still inside a block.
void WorkerPool::awaitHelpers(std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    pollFor([&] { return busy.load(std::memory_order_acquire) == 0; });
    lock.lock();
    done.wait(lock, [&] { return busy.load() == 0; });
}

void WorkerPool::forEach(std::size_t total, std::size_t blockSize, const Task& work) {
    // A range of one block is not worth waking the helpers for.
    if (threads == 1 || total <= blockSize) {
        for (std::size_t begin = 0; begin < total; begin += std::max<std::size_t>(blockSize, 1))
            work(begin, std::min(total, begin + std::max<std::size_t>(blockSize, 1)), 0);
        return;
    }
    start();
    std::unique_lock<std::mutex> lock(mutex);
    // A helper that joined the last range after it ended may still be leaving it.
    awaitHelpers(lock);
    task = &work;
    count = total;
    block = std::max<std::size_t>(blockSize, 1);
    next = 0;
    failure = nullptr;
    failed = false;
    generation.fetch_add(1, std::memory_order_release);
    lock.unlock();
    wake.notify_all();
    runBlocks(0);
    lock.lock();
    awaitHelpers(lock);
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
