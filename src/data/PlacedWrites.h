#pragma once

#include "data/RewritableFile.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace zregion {

// Texts appended to a rewritable file by a thread of its own, so that the
// next texts are formed while the file takes these: the file system takes
// one write to a file at a time anyway. The stream that appends to the file
// stays untouched while texts wait; drain hands the file back to it. At most
// a few blocks of text wait, so memory does not hold the output.
class PlacedWrites {
public:
    PlacedWrites(std::ostream& os, RewritableFile& file);
    PlacedWrites(const PlacedWrites&) = delete;
    PlacedWrites& operator=(const PlacedWrites&) = delete;
    ~PlacedWrites();

    // The text goes after everything the stream and earlier texts wrote.
    void append(std::string text);
    // Waits until every text is in the file, puts the stream at the file's
    // end, and throws the first refusal of the file, if any.
    void drain();
    // The same for a caller that holds a refusal for later: false when held
    // already holds one or drain threw, which held then keeps.
    bool drainedKeeping(std::exception_ptr& held);

private:
    struct Job {
        std::uint64_t at = 0;
        std::string text;
    };
    void writeJobs();

    static constexpr std::size_t waitingBytes = std::size_t(64) << 20;
    std::ostream& os_;
    RewritableFile& file_;
    bool active_ = false;
    std::uint64_t end_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::size_t waiting_ = 0;
    bool writing_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread writer_;
};

} // namespace zregion
