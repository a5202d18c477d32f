#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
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

    // Runs task over [0, count) in blocks of at most `block` indices and
    // returns when all are done; the first exception a block threw is
    // rethrown here, after every worker has stopped.
    void forEach(std::size_t count, std::size_t block, const Task& task);

private:
    void startHelpers();
    void start();
    void helperLoop(unsigned worker);
    void runBlocks(unsigned worker);
    void awaitHelpers(std::unique_lock<std::mutex>& lock);

    unsigned threads = 1;
    std::vector<std::thread> helpers;
    // Starts the helpers, so that no range waits for them: the blocks go to
    // whichever threads are running. Only the calling thread looks at started.
    std::thread starter;
    bool started = false;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    // Set under the lock while no helper is inside a range.
    const Task* task = nullptr;
    std::size_t count = 0;
    std::size_t block = 1;
    std::atomic<std::size_t> next{0};
    // Changed under the lock, read without it by helpers waiting for work.
    std::atomic<std::size_t> generation{0};
    std::atomic<unsigned> busy{0};
    std::atomic<bool> failed{false};
    bool stopping = false;
    std::exception_ptr failure;
};

// The number of threads a computation uses when it is told 0: every core
// the process may run on.
unsigned availableThreads();

} // namespace zregion
