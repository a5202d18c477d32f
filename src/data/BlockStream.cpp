/*
 * Text gathers in one block that reaches the sink when it fills, on a flush or in finish(). Every
 * path to the sink runs through hand(), whose failed_ flag, once set, refuses all later text.
 */
#include "data/BlockStream.h"

#include <algorithm>
#include <cstring>
#include <locale>

namespace zregion {

BlockStream::BlockStream(Sink sink, std::size_t blockSize)
    : std::ostream(static_cast<std::streambuf*>(this)), sink_(std::move(sink)),
      block_(std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(blockSize, 1))),
      blockSize_(std::max<std::size_t>(blockSize, 1)) {
    setp(block_.get(), block_.get() + blockSize_);
    // Qualified because both bases have an imbue.
    std::ostream::imbue(std::locale::classic());
}

bool BlockStream::hand(const char* data, std::size_t size) {
    if (failed_) return false;
    if (size > 0 && !sink_(data, size)) failed_ = true;
    return !failed_;
}

bool BlockStream::flushBlock() {
    const std::size_t used = std::size_t(pptr() - pbase());
    // Resetting the pointers leaves the bytes in place for hand(), and a block that fails is not
    // offered again.
    setp(block_.get(), block_.get() + blockSize_);
    return hand(block_.get(), used);
}

std::streambuf::int_type BlockStream::overflow(std::streambuf::int_type c) {
    using Traits = std::char_traits<char>;
    if (!flushBlock()) return Traits::eof();
    if (Traits::eq_int_type(c, Traits::eof())) return Traits::not_eof(c);
    *pptr() = Traits::to_char_type(c);
    pbump(1);
    return c;
}

// Text of a block or more goes to the sink directly instead of through the block.
std::streamsize BlockStream::xsputn(const char* data, std::streamsize count) {
    if (failed_ || count <= 0) return 0;
    // With a block of 8 holding 5, a count of 3 fits exactly; 4 flushes the 5 first, then is
    // copied.
    if (count > epptr() - pptr()) {
        if (!flushBlock()) return 0;
        if (std::size_t(count) >= blockSize_) return hand(data, std::size_t(count)) ? count : 0;
    }
    std::memcpy(pptr(), data, std::size_t(count));
    pbump(int(count));
    return count;
}

int BlockStream::sync() { return flushBlock() ? 0 : -1; }

bool BlockStream::finish() {
    const bool handed = flushBlock();
    // fail() also catches formatting errors that never reached the sink.
    return handed && !fail();
}

} // namespace zregion
