/*
 * Serves a stream byte by byte from a buffer while counting line and column, and throws InputError
 * with name and place for a byte that is not text. The constructor loads up to one chunk, so
 * head() can be examined before anything is consumed. After that peekAtEdge refills the buffer
 * when it runs out, and getAtEdge advances the place.
 */
#include "reading/TextSource.h"

#include "reading/StrictReader.h"
#include "reading/VisibleText.h"

#include <sstream>

namespace zregion::cli {
namespace {

constexpr std::size_t chunk = 1 << 16;

// Bytes from 0x80 up pass, so column names in UTF-8 are accepted.
bool isTextByte(unsigned char c) {
    return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string nameOfByte(unsigned char c) {
    if (c == 0) return " (NUL)";
    if (c == 0x1B) return " (ESC)";
    return "";
}

} // namespace

TextSource::TextSource(std::istream& in, std::string displayName) : in_(in), name_(std::move(displayName)) {
    fill();
    skipByteOrderMark();
}

bool TextSource::fill() {
    if (ended_) return false;
    // Unread bytes move to the front, which invalidates a view that head() returned earlier.
    buffer_.erase(0, pos_);
    pos_ = 0;
    const std::size_t before = buffer_.size();
    buffer_.resize(before + chunk);
    in_.read(buffer_.data() + before, std::streamsize(chunk));
    buffer_.resize(before + std::size_t(in_.gcount()));
    if (in_.bad()) throw InputError(name_ + ": cannot read the data file");
    // A short read does not end the source; only one that brings nothing does.
    if (buffer_.size() == before) ended_ = true;
    return buffer_.size() > before;
}

void TextSource::skipByteOrderMark() {
    const std::string_view start(buffer_);
    if (start.substr(0, 3) == "\xEF\xBB\xBF") {
        byteOrderMark_ = true;
        // place_ stays as it is, so the mark does not count as columns.
        pos_ = 3;
        return;
    }
    if (start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF")
        failAt(place_, "the file starts with the UTF-16 byte order mark " + visibleText(start.substr(0, 2)) +
                           "; save it as UTF-8 or ASCII text");
}

std::string_view TextSource::head() { return std::string_view(buffer_).substr(pos_); }

int TextSource::peekAtEdge() {
    if (pos_ >= buffer_.size() && !fill()) return -1;
    const unsigned char c = static_cast<unsigned char>(buffer_[pos_]);
    if (!isTextByte(c)) refuseBadByte(c);
    return c;
}

int TextSource::getAtEdge() {
    const int c = peekAtEdge();
    if (c < 0) return c;
    ++pos_;
    if (c == '\n') {
        ++place_.line;
        place_.column = 1;
    } else {
        ++place_.column;
    }
    return c;
}

void TextSource::refuseBadByte(unsigned char byte) const {
    failAt(place_, "unexpected byte " + visibleText(std::string(1, char(byte))) + nameOfByte(byte) +
                       ": a data file holds text, and this is not text");
}

void TextSource::failAt(TextPlace where, const std::string& message) const {
    std::ostringstream os;
    os << visibleText(name_) << ':' << where.line << ':' << where.column << ": " << message;
    throw InputError(os.str());
}

} // namespace zregion::cli
