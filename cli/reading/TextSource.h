#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace zregion::cli {

// A place in a data file: line and column counted from 1, columns in bytes.
struct TextPlace {
    std::int32_t line = 1;
    std::int32_t column = 1;
};

// The bytes of a data file read as a stream, with the place of every byte.
// Reading stops at the first byte that no text file holds (NUL and the other
// control bytes but whitespace), so that a device or a binary file fails at
// once instead of filling memory.
class TextSource {
public:
    TextSource(std::istream& in, std::string displayName);

    // The next byte, or -1 at the end of the file. Every byte of a file
    // passes here, so a printable byte in the buffer takes the short way.
    int peek() {
        if (pos_ < buffer_.size() && static_cast<unsigned char>(buffer_[pos_]) >= 0x20)
            return static_cast<unsigned char>(buffer_[pos_]);
        return peekAtEdge();
    }
    int get() {
        if (pos_ < buffer_.size() && static_cast<unsigned char>(buffer_[pos_]) >= 0x20) {
            ++place_.column;
            return static_cast<unsigned char>(buffer_[pos_++]);
        }
        return getAtEdge();
    }
    TextPlace place() const { return place_; }
    const std::string& name() const { return name_; }

    // The file's first bytes without consuming them, for deciding its layout.
    std::string_view head();
    // A UTF-8 byte order mark at the very start was skipped.
    bool hadByteOrderMark() const { return byteOrderMark_; }

    // Throws InputError with "name:line:column: " before the message.
    [[noreturn]] void failAt(TextPlace where, const std::string& message) const;

private:
    // peek and get at the end of the buffer, or at a line end or control byte.
    int peekAtEdge();
    int getAtEdge();
    bool fill();
    void refuseBadByte(unsigned char byte) const;
    void skipByteOrderMark();

    std::istream& in_;
    std::string name_;
    std::string buffer_;
    std::size_t pos_ = 0;
    TextPlace place_;
    bool byteOrderMark_ = false;
    bool ended_ = false;
};

// Text fields longer than this are no numbers and no column names; refusing
// them bounds the memory a file without separators can take.
constexpr std::size_t longestField = 4096;

} // namespace zregion::cli
