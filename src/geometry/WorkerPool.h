#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zregion {

// A fixed set of threads that share out the blocks of one range at a time.
// The calling thread works too, as worker 0; with one thread nothing is
// started and every block runs on the caller's thread, in order. The other
// threads start with the first range of more than one block, so a run whose
// work is small never pays for them, and join in as they come up.
class WorkerPool {
public:
    // Called with a block [begin, end) and the number of the worker running it.
    using Task = std::function<void(std::size_t begin, std::size_t end, unsigned worker)>;

    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned size() const { return threads; }

    // The block for a range of count: about four per thread, so that uneven
    // blocks even out, but no fewer indices than least, below which a block is
    // not worth a thread's while, and no more than most.
    std::size_t blockFor(std::size_t count, std::size_t least, std::size_t most) const;

    // Runs task over [0, count) in blocks of `block` indices (the last may be
    // shorter), whose bounds do not depend on the number of threads, and
    // returns when all are done; the first exception a block threw is
    // rethrown here, after every worker has stopped.
    void forEach(std::size_t count, std::size_t block, const Task& task);

private:
    void startHelpers();
    void start();
    void helperLoop(unsigned worker);
    std::uint32_t awaitRange(std::uint32_t seen);
    bool joinRange(std::uint32_t range);
    void leaveRange();
    void runBlocks(unsigned worker);
    void awaitHelpers();
    void openRange(std::size_t total, std::size_t blockSize, const Task& work);

    unsigned threads = 1;
    std::vector<std::thread> helpers;
    // Starts the helpers, so that no range waits for them: the blocks go to
    // whichever threads are running. Only the calling thread looks at started.
    std::thread starter;
    bool started = false;
    // Written by the calling thread only while no helper is inside a range,
    // and published to the helpers by the store to open that follows.
    const Task* task = nullptr;
    std::size_t count = 0;
    std::size_t block = 1;
    std::uint32_t lastRange = 0;
    // The number of the range helpers may join, 0 between ranges and
    // stopped once the pool is going away.
    std::atomic<std::uint32_t> open{0};
    // Helpers that may be reading the range's fields.
    std::atomic<std::uint32_t> busy{0};
    // Threads that stopped spinning wait here; the flags say whether anyone
    // does, so that a range opens and ends without a system call while
    // everyone is still awake.
    std::mutex sleepMutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::atomic<std::uint32_t> sleepers{0};
    std::atomic<bool> callerAsleep{false};
    // Claimed blocks are taken from here, on a cache line of its own, since
    // every claim writes it while every helper reads the fields above.
    alignas(64) std::atomic<std::size_t> next{0};
    alignas(64) std::atomic<bool> failed{false};
    std::mutex failureMutex;
    std::exception_ptr failure;
};

// The number of threads a computation uses when it is told 0: every core
// the process may run on.
unsigned availableThreads();

} // namespace zregion
