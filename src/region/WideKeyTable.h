#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// A set of keys of width point indices each, in one open-addressing array:
// a key is its members in increasing order, padded with -1 to the width.
class WideKeyTable {
public:
    std::size_t width() const { return keyWidth; }
    // Keys of width entries each. Whether the key was new; it is held from now on.
    bool insert(const std::int32_t* key);
    bool contains(const std::int32_t* key) const;
    // Every key held is padded with -1 to the new width, which is no smaller.
    void widen(std::size_t newWidth) { grow(newWidth, capacity); }
    std::size_t size() const { return stored; }
    std::size_t bytes() const { return table.capacity() * sizeof(std::int32_t); }

private:
    std::size_t firstProbe(const std::int32_t* key) const;
    bool matchesAt(std::size_t slot, const std::int32_t* key) const;
    void grow(std::size_t newWidth, std::size_t newCapacity);

    std::size_t keyWidth = 0;
    std::size_t capacity = 0;
    std::size_t stored = 0;
    // capacity keys of keyWidth entries each; an empty slot starts with -2.
    std::vector<std::int32_t> table;
};

} // namespace zregion
