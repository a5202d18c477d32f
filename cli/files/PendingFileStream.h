#pragma once

#include "files/PendingFile.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <ostream>
#include <streambuf>

namespace zregion::cli {

// A stream whose text goes to a pending file in large blocks, so that no
// output is ever held whole in memory. A failed write stops the stream;
// finish() writes the last block and throws the failure.
class PendingFileStream : private std::streambuf, public std::ostream {
public:
    explicit PendingFileStream(PendingFile& file, std::size_t blockSize = std::size_t(1) << 20);

    void finish();

private:
    std::streambuf::int_type overflow(std::streambuf::int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    bool flushBlock();

    PendingFile& file_;
    // Left uninitialised: the pages of a block are touched only as text fills them.
    std::unique_ptr<char[]> block_;
    std::size_t blockSize_;
    std::exception_ptr failure_;
};

} // namespace zregion::cli
