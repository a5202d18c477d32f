#include "data/ReservedTitle.h"

#include <algorithm>
#include <vector>

namespace zregion {
namespace {

constexpr std::uint64_t moveBlock = std::uint64_t(1) << 22;

} // namespace

// A stream that failed has lost text already, and the run that owns it reports that failure.
bool ReservedTitle::flushed() {
    os_.flush();
    return bool(os_);
}

void ReservedTitle::start(std::size_t guess) {
    change([&] {
        if (started_)
            file_.resize(begin_);
        else
            begin_ = file_.size();
        started_ = true;
        const std::string room = title_(guess);
        room_ = room.size();
        os_ << room;
    });
}

void ReservedTitle::atLeast(std::size_t count) {
    if (!started_) return;
    const std::size_t length = title_(count).size();
    if (length > room_) change([&] { resizeRoom(length); });
}

void ReservedTitle::end(std::size_t count) {
    const std::string title = title_(count);
    if (!started_ && !failure_) {
        os_ << title;
        return;
    }
    change([&] {
        if (title.size() != room_) resizeRoom(title.size());
        file_.writeAt(begin_, title.data(), title.size());
    });
    if (failure_) std::rethrow_exception(failure_);
}

// The stream is flushed, so the file holds every byte of the body.
void ReservedTitle::resizeRoom(std::size_t length) {
    const std::uint64_t body = begin_ + room_;
    const std::uint64_t end = file_.size();
    moveBody(body, begin_ + length, end - body);
    room_ = length;
    ++moves_;
}

// Blocks are copied from the end of the body when it moves towards the end of
// the file, from its start otherwise, so no block overwrites one not yet copied.
void ReservedTitle::moveBody(std::uint64_t from, std::uint64_t to, std::uint64_t length) {
    std::vector<char> block(std::size_t(std::min(moveBlock, std::max<std::uint64_t>(length, 1))));
    if (to > from) {
        file_.resize(to + length);
        for (std::uint64_t left = length; left > 0;) {
            const std::size_t count = std::size_t(std::min<std::uint64_t>(block.size(), left));
            left -= count;
            file_.readAt(from + left, block.data(), count);
            file_.writeAt(to + left, block.data(), count);
        }
        return;
    }
    for (std::uint64_t done = 0; done < length;) {
        const std::size_t count = std::size_t(std::min<std::uint64_t>(block.size(), length - done));
        file_.readAt(from + done, block.data(), count);
        file_.writeAt(to + done, block.data(), count);
        done += count;
    }
    file_.resize(to + length);
}

} // namespace zregion
