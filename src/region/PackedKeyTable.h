#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// A set of 64-bit keys in one open-addressing array, eight bytes a slot. The
// caller names a key that never occurs, which then marks the empty slots.
class PackedKeyTable {
public:
    explicit PackedKeyTable(std::uint64_t emptyKey = 0) : emptyKey(emptyKey) {}

    // Whether the key was new; it is held from now on.
    bool insert(std::uint64_t key);
    bool contains(std::uint64_t key) const;
    std::size_t size() const { return stored; }
    std::size_t bytes() const { return slots.capacity() * sizeof(std::uint64_t); }

    template <class F>
    void forEachKey(F&& f) const {
        for (std::uint64_t key : slots)
            if (key != emptyKey) f(key);
    }

private:
    std::size_t firstProbe(std::uint64_t key) const;
    void grow();

    std::uint64_t emptyKey;
    std::size_t stored = 0;
    std::vector<std::uint64_t> slots;
};

} // namespace zregion
