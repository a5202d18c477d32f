/*
 * Writes a vertex as dat text, copying it from a slot when that slot last held the same
 * coordinates. write hashes the coordinate bits to one slot and compares the stored bits; on a
 * miss it forms the text at out, then keeps it, displacing what the slot held. Bits, texts and
 * lengths are parallel arrays that shape lays out for one dimension at a time.
 */
#include "data/VertexTexts.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace zregion {
namespace {

std::uint64_t bitsOf(double x) { return std::bit_cast<std::uint64_t>(x); }

std::uint64_t mixedCoordinateBits(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

} // namespace

char* VertexTexts::form(std::span<const double> vertex, char* out) {
    *out++ = '(';
    for (const double c : vertex) {
        out = std::to_chars(out, out + numberLength, c).ptr;
        *out++ = ';';
    }
    *out++ = ')';
    *out++ = ' ';
    return out;
}

// The slots are made for the first vertex's dimension and made again for another one.
void VertexTexts::shape(std::size_t d) {
    d_ = d;
    const std::size_t slotBytes = textRoom(d) + d * sizeof(std::uint64_t) + sizeof(std::uint32_t);
    // With 3 coordinates a slot takes 102 + 24 + 4 = 130 bytes, so 8065 slots fit the bound. At
    // least one remains, since slotOf divides by used_.
    used_ = std::max<std::size_t>(1, std::min(slots_, memoryBound / slotBytes));
    bits_.assign(used_ * d, 0);
    texts_.assign(used_ * textRoom(d), 0);
    lengths_.assign(used_, 0);
}

std::size_t VertexTexts::slotOf(std::span<const double> vertex) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL;
    for (const double c : vertex) h = mixedCoordinateBits(h ^ bitsOf(c));
    return std::size_t(h % used_);
}

char* VertexTexts::write(std::span<const double> vertex, char* out) {
    if (slots_ == 0 || vertex.empty()) return form(vertex, out);
    if (vertex.size() != d_) shape(vertex.size());
    const std::size_t slot = slotOf(vertex);
    std::uint64_t* bits = bits_.data() + slot * d_;
    char* text = texts_.data() + slot * textRoom(d_);
    // Length 0 marks an unfilled slot; without this test a vertex of +0.0 coordinates would match
    // the zeroed bits.
    bool same = lengths_[slot] > 0;
    for (std::size_t i = 0; same && i < d_; ++i) same = bits[i] == bitsOf(vertex[i]);
    if (same) {
        std::memcpy(out, text, lengths_[slot]);
        return out + lengths_[slot];
    }
    char* const end = form(vertex, out);
    const std::size_t length = std::size_t(end - out);
    std::memcpy(text, out, length);
    for (std::size_t i = 0; i < d_; ++i) bits[i] = bitsOf(vertex[i]);
    lengths_[slot] = std::uint16_t(length);
    ++formed_;
    return end;
}

} // namespace zregion
