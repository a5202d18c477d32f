/*
 * Collects stream output in one block and passes it to the staged file when the block fills, on a
 * flush, or ahead of a text too long for the space left.
 */
#include "data/StagedFileBuffer.h"

namespace zregion {

StagedFileBuffer::StagedFileBuffer(StagedFile& file, std::size_t blockSize) : file_(file), block_(blockSize) {
    setp(block_.data(), block_.data() + block_.size());
}

bool StagedFileBuffer::flushBlock() {
    const std::size_t filled = std::size_t(pptr() - pbase());
    // The block is emptied even if the write fails: part of it may already be in the file, and
    // resending would duplicate those bytes.
    setp(block_.data(), block_.data() + block_.size());
    return file_.writeAll(block_.data(), filled);
}

StagedFileBuffer::int_type StagedFileBuffer::overflow(int_type c) {
    if (!flushBlock()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int StagedFileBuffer::sync() { return flushBlock() ? 0 : -1; }

// Text longer than a block goes to the file directly instead of through the block.
std::streamsize StagedFileBuffer::xsputn(const char* data, std::streamsize count) {
    // With 100 bytes free, 101 bytes skip the block, which is flushed first to keep the byte
    // order.
    if (count <= epptr() - pptr()) {
        traits_type::copy(pptr(), data, std::size_t(count));
        pbump(int(count));
        return count;
    }
    if (!flushBlock() || !file_.writeAll(data, std::size_t(count))) return 0;
    return count;
}

} // namespace zregion
