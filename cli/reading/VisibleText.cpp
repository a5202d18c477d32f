/*
 * Walks the bytes from the front and builds the text to show. Printable ASCII is copied, a byte
 * that starts no accepted UTF-8 sequence is escaped alone, and an accepted sequence is copied or
 * escaped whole. Each step consumes at least one byte, so the walk ends on any input.
 */
#include "reading/VisibleText.h"

#include <cstdio>

namespace zregion::cli {
namespace {

std::string escaped(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", byte);
    return text;
}

// The length of the well-formed UTF-8 sequence that starts at i, 0 when none does.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // Leads from 0xF5 up got length 3 above, so they are refused here, as is a sequence that the
    // end of s cuts off.
    if (lead >= 0xF5 || i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return length;
}

// Code points a terminal acts on or hides: C1 controls and the byte order mark.
bool isHidden(std::string_view sequence) {
    const unsigned char a = static_cast<unsigned char>(sequence[0]);
    // The caller passes only accepted sequences, which have two bytes or more, so this index
    // exists.
    const unsigned char b = static_cast<unsigned char>(sequence[1]);
    if (a == 0xC2 && b < 0xA0) return true;
    return sequence == "\xEF\xBB\xBF";
}

} // namespace

std::string visibleText(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += bytes[i++];
            continue;
        }
        const std::size_t length = c >= 0x80 ? sequenceLength(bytes, i) : 0;
        if (length == 0) {
            out += escaped(c);
            ++i;
            continue;
        }
        const std::string_view sequence = bytes.substr(i, length);
        if (isHidden(sequence))
            for (char b : sequence) out += escaped(static_cast<unsigned char>(b));
        else
            out += sequence;
        i += length;
    }
    return out;
}

std::string quotedText(std::string_view bytes, std::size_t shown) {
    // A cut inside a sequence leaves its first bytes escaped: a C3 A9 pair split by the limit
    // shows as \xc3.
    std::string text = visibleText(bytes.substr(0, shown));
    if (bytes.size() > shown) text += "...";
    return "\"" + text + "\"";
}

} // namespace zregion::cli
