#pragma once

#include "data/StagedFile.h"

#include <streambuf>
#include <vector>

namespace zregion {

// A stream buffer that hands its bytes to a staged file in large blocks, so
// the stream writers fill the hidden file through its own descriptor (which
// stays writable even when the replaced file was read-only). A failed write
// makes the stream fail.
class StagedFileBuffer : public std::streambuf {
public:
    explicit StagedFileBuffer(StagedFile& file, std::size_t blockSize = 1 << 16);
    ~StagedFileBuffer() override = default;

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;

private:
    bool flushBlock();

    StagedFile& file_;
    std::vector<char> block_;
};

} // namespace zregion
