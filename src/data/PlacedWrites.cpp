/*
 * Queues texts for one background thread, which writes each at the file offset fixed when it was
 * queued. append hands out the offsets, and drain waits for the queue to empty, sets the file's
 * size and rethrows the first failure. mutex_ guards the state both threads share.
 */
#include "data/PlacedWrites.h"

#include <utility>

namespace zregion {

PlacedWrites::PlacedWrites(std::ostream& os, RewritableFile& file)
    : os_(os), file_(file), writer_([this] { writeJobs(); }) {}

PlacedWrites::~PlacedWrites() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void PlacedWrites::append(std::string text) {
    if (text.empty()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    if (failure_) return;
    if (!active_) {
        lock.unlock();
        try {
            // Text still buffered in the stream must reach the file first, because the offsets
            // continue from its size.
            os_.flush();
            end_ = file_.size();
        } catch (...) {
            lock.lock();
            failure_ = std::current_exception();
            return;
        }
        lock.lock();
        active_ = true;
    }
    changed_.wait(lock, [&] { return waiting_ < waitingBytes || failure_; });
    // With end_ at 100, a 20-byte text goes to 100 and the next to 120.
    const std::uint64_t at = end_;
    end_ += text.size();
    waiting_ += text.size();
    jobs_.push_back(Job{at, std::move(text)});
    changed_.notify_all();
}

void PlacedWrites::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return jobs_.empty() && !writing_; });
    const bool resume = active_ && !failure_;
    // The next append flushes and measures the file again, so the stream may be written in
    // between.
    active_ = false;
    lock.unlock();
    if (resume) {
        try {
            file_.resize(end_);
        } catch (...) {
            const std::lock_guard<std::mutex> guard(mutex_);
            failure_ = std::current_exception();
        }
    }
    const std::lock_guard<std::mutex> guard(mutex_);
    // failure_ stays set, so later drains throw again and later appends drop their text.
    if (failure_) std::rethrow_exception(failure_);
}

bool PlacedWrites::drainedKeeping(std::exception_ptr& held) {
    if (held) return false;
    try {
        drain();
        return true;
    } catch (...) {
        held = std::current_exception();
        return false;
    }
}

// Jobs are written in the order given; after a refusal the rest are dropped.
void PlacedWrites::writeJobs() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return !jobs_.empty() || stopping_; });
        // Stopping ends the loop only once the queue is empty, so destruction waits for jobs still
        // queued.
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        writing_ = true;
        const bool write = !failure_;
        lock.unlock();
        std::exception_ptr failure;
        if (write) {
            try {
                file_.writeAt(job.at, job.text.data(), job.text.size());
            } catch (...) {
                failure = std::current_exception();
            }
        }
        lock.lock();
        if (failure && !failure_) failure_ = failure;
        waiting_ -= job.text.size();
        writing_ = false;
        changed_.notify_all();
    }
}

} // namespace zregion
