#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zregion {

// The dat text "(x;y;...;) " of the vertices formed lately, so that a vertex
// met again in the next facets is copied rather than formed anew: a vertex
// lies on several facets, which the walk finds close together. A fixed number
// of slots, each chosen by the bits of the coordinates and holding the last
// vertex that fell there; a vertex is the same only when every bit is, so
// the text is exactly the one it would be given afresh. One per thread.
class VertexTexts {
public:
    static constexpr std::size_t defaultSlots = std::size_t(1) << 13;
    // A thread's slots take no more than this, however many coordinates a vertex has.
    static constexpr std::size_t memoryBound = std::size_t(1) << 20;
    // Room for the shortest text of any double ("-2.2250738585072014e-308").
    static constexpr std::size_t numberLength = 32;

    explicit VertexTexts(std::size_t slots = defaultSlots) : slots_(slots) {}

    // Writes the vertex's text at out, which has room for textRoom(d) bytes,
    // and returns the end of what it wrote.
    char* write(std::span<const double> vertex, char* out);
    static std::size_t textRoom(std::size_t d) { return d * (numberLength + 1) + 3; }
    // The vertices whose text was formed rather than copied, for the figures.
    std::size_t formed() const { return formed_; }

    // Writes the text without looking up or keeping anything.
    static char* form(std::span<const double> vertex, char* out);

private:
    std::size_t slotOf(std::span<const double> vertex) const;
    void shape(std::size_t d);

    std::size_t slots_;
    std::size_t used_ = 0;
    std::size_t d_ = 0;
    std::size_t formed_ = 0;
    std::vector<std::uint64_t> bits_;
    std::vector<char> texts_;
    std::vector<std::uint32_t> lengths_;
};

} // namespace zregion
