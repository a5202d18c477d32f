/*
 * Collects formatted text in one block that serves as the stream buffer's put area, and hands it
 * to the pending file whenever it is full. The first exception from the file is kept in failure_,
 * after which no block is sent. Destruction flushes nothing, so finish must be called or the last
 * block is lost.
 */
#include "files/PendingFileStream.h"

#include <algorithm>
#include <cstring>
#include <locale>
#include <string>

namespace zregion::cli {

PendingFileStream::PendingFileStream(PendingFile& file, std::size_t blockSize)
    : std::ostream(static_cast<std::streambuf*>(this)), file_(file),
      block_(std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(blockSize, 1))),
      blockSize_(std::max<std::size_t>(blockSize, 1)) {
    // The size is at least 1, because overflow stores a character right after emptying the block.
    setp(block_.get(), block_.get() + blockSize_);
    // The numbers must not follow a locale the user's environment chose.
    std::ostream::imbue(std::locale::classic());
}

bool PendingFileStream::flushBlock() {
    if (failure_) return false;
    const std::size_t used = std::size_t(pptr() - pbase());
    try {
        if (used > 0) file_.write(std::string(pbase(), used));
    } catch (...) {
        failure_ = std::current_exception();
        return false;
    }
    setp(block_.get(), block_.get() + blockSize_);
    return true;
}

std::streambuf::int_type PendingFileStream::overflow(std::streambuf::int_type c) {
    if (!flushBlock()) return std::char_traits<char>::eof();
    // An end-of-file argument asks only for a flush, so nothing is stored.
    if (std::char_traits<char>::eq_int_type(c, std::char_traits<char>::eof())) return std::char_traits<char>::not_eof(c);
    *pptr() = std::char_traits<char>::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize PendingFileStream::xsputn(const char* data, std::streamsize count) {
    std::streamsize done = 0;
    while (done < count) {
        // A short count makes the ostream set its bad bit, which stops further output.
        if (pptr() == epptr() && !flushBlock()) return done;
        const std::streamsize room = std::min<std::streamsize>(epptr() - pptr(), count - done);
        std::memcpy(pptr(), data + done, std::size_t(room));
        pbump(int(room));
        done += room;
    }
    return done;
}

void PendingFileStream::finish() {
    flushBlock();
    // Tested before fail(), since a failed block sets the stream's state too and the real cause
    // would be lost.
    if (failure_) std::rethrow_exception(failure_);
    if (fail()) throw std::ios_base::failure("the output text could not be formed");
}

} // namespace zregion::cli
