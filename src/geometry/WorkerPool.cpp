#include "geometry/WorkerPool.h"

#include <algorithm>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

namespace zregion {

WorkerPool::WorkerPool(unsigned threads) : threads(std::max(threads, 1u)) {}

void WorkerPool::startHelpers() {
    helpers.reserve(threads - 1);
    for (unsigned w = 1; w < threads; ++w) helpers.emplace_back([this, w] { helperLoop(w); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : helpers) t.join();
}

// Blocks are handed out under the lock: a block is thousands of rotations,
// so the lock is not where the time goes.
void WorkerPool::runBlocks(unsigned worker) {
    std::unique_lock<std::mutex> lock(mutex);
    while (next < count && !failure) {
        const std::size_t begin = next;
        const std::size_t end = std::min(count, begin + block);
        next = end;
        lock.unlock();
        try {
            (*task)(begin, end, worker);
        } catch (...) {
            lock.lock();
            if (!failure) failure = std::current_exception();
            continue;
        }
        lock.lock();
    }
}

void WorkerPool::helperLoop(unsigned worker) {
    std::size_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
        wake.wait(lock, [&] { return stopping || generation != seen; });
        if (stopping) return;
        seen = generation;
        ++busy;
        lock.unlock();
        runBlocks(worker);
        lock.lock();
        if (--busy == 0) done.notify_all();
    }
}

void WorkerPool::forEach(std::size_t total, std::size_t blockSize, const Task& work) {
    // A range of one block is not worth waking the helpers for.
    if (threads == 1 || total <= blockSize) {
        for (std::size_t begin = 0; begin < total; begin += std::max<std::size_t>(blockSize, 1))
            work(begin, std::min(total, begin + std::max<std::size_t>(blockSize, 1)), 0);
        return;
    }
    if (helpers.empty()) startHelpers();
    {
        std::lock_guard<std::mutex> lock(mutex);
        task = &work;
        count = total;
        block = std::max<std::size_t>(blockSize, 1);
        next = 0;
        failure = nullptr;
        ++generation;
    }
    wake.notify_all();
    runBlocks(0);
    std::unique_lock<std::mutex> lock(mutex);
    // A helper that woke late finds no block left; waiting for busy to fall
    // to zero covers the helpers still inside a block.
    done.wait(lock, [&] { return busy == 0; });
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
