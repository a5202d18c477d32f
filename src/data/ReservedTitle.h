#pragma once

#include "data/RewritableFile.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <ostream>
#include <string>

namespace zregion {

// A text whose first line counts what follows, written straight into a file
// that may still change, so that the body is written once: the body goes
// after room for the title of a guessed count, and the end writes the real
// title in that room. Only a title of another length than the room moves the
// body, in the file itself; a count that outgrows the room on the way widens
// it at once, while the body is smaller than it will be at the end.
class ReservedTitle {
public:
    using Title = std::function<std::string(std::size_t count)>;
    ReservedTitle(std::ostream& os, RewritableFile& file, Title title)
        : os_(os), file_(file), title_(std::move(title)) {}

    // Leaves room for the title of guess; a second start first drops every
    // byte written since the first one.
    void start(std::size_t guess);
    // The count will be no smaller than count.
    void atLeast(std::size_t count);
    // Whether the title of count fits the room, so that atLeast(count) leaves the file as it is.
    bool fits(std::size_t count) const { return !started_ || title_(count).size() <= room_; }
    // Puts the title of count in its room; without a start, the title alone.
    // A failure of the file on the way is thrown here, not into the walk
    // that called start or atLeast.
    void end(std::size_t count);
    // How often the body has been moved, for the figures of how good the guesses are.
    std::size_t moves() const { return moves_; }

private:
    bool flushed();
    template <class Change>
    void change(const Change& apply);
    void resizeRoom(std::size_t length);
    void moveBody(std::uint64_t from, std::uint64_t to, std::uint64_t length);

    std::ostream& os_;
    RewritableFile& file_;
    Title title_;
    bool started_ = false;
    std::uint64_t begin_ = 0;
    std::size_t room_ = 0;
    std::size_t moves_ = 0;
    std::exception_ptr failure_;
};

template <class Change>
void ReservedTitle::change(const Change& apply) {
    if (failure_ || !flushed()) return;
    try {
        apply();
    } catch (...) {
        failure_ = std::current_exception();
    }
}

} // namespace zregion
