#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>

namespace zregion {

// An output stream whose text goes to a sink in large blocks, so that no
// output is held whole and a file is filled by one write per block (a staged
// file through its own descriptor, which stays writable even when the
// replaced file was read-only). Numbers follow the classic locale, whatever
// the environment or a host program chose. A failed block stops the stream
// for good; the stream never writes on destruction, so text left unfinished
// reaches no file.
class BlockStream : private std::streambuf, public std::ostream {
public:
    // Takes a block; false when it could not be written.
    using Sink = std::function<bool(const char* data, std::size_t size)>;

    explicit BlockStream(Sink sink, std::size_t blockSize = std::size_t(1) << 16);
    BlockStream(const BlockStream&) = delete;
    BlockStream& operator=(const BlockStream&) = delete;

    // Hands over the last block; false when a block failed or the text could not be formed.
    bool finish();

private:
    std::streambuf::int_type overflow(std::streambuf::int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;
    bool flushBlock();
    bool hand(const char* data, std::size_t size);

    Sink sink_;
    // Left uninitialised: the pages of a block are touched only as text fills them.
    std::unique_ptr<char[]> block_;
    std::size_t blockSize_;
    bool failed_ = false;
};

} // namespace zregion
