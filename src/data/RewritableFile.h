#pragma once

#include <cstddef>
#include <cstdint>

namespace zregion {

// An output whose text written so far may still be changed, because nobody
// reads it before it is finished (a staged file). The text is appended
// through a stream that must be flushed before any of these calls, which act
// on the file itself. Each throws std::runtime_error when the file refuses.
class RewritableFile {
public:
    virtual ~RewritableFile() = default;
    // The bytes in the file; the stream's next byte goes at this offset.
    virtual std::uint64_t size() = 0;
    // Past size(), the file is lengthened.
    virtual void writeAt(std::uint64_t offset, const char* data, std::size_t count) = 0;
    // Reads exactly count bytes, all of which lie before size().
    virtual void readAt(std::uint64_t offset, char* data, std::size_t count) = 0;
    // Cuts the file or lengthens it with zeros; the stream then goes on at the new end.
    virtual void resize(std::uint64_t size) = 0;
};

} // namespace zregion
