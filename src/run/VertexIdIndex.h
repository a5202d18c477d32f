#pragma once

#include "geometry/VertexId.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zregion {

// Numbers vertex ids in the order they are first met: an open-addressing
// table of one flat array, since the ids are already well mixed hashes and a
// region has millions of vertex occurrences.
class VertexIdIndex {
public:
    explicit VertexIdIndex(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < 2 * expected) capacity *= 2;
        slots_.assign(capacity, Slot{});
    }

    // The number of id: the count of distinct ids met before it, when it is new.
    std::size_t numberOf(const VertexId& id) {
        if (2 * (size_ + 1) > slots_.size()) grow();
        Slot& slot = find(slots_, id);
        if (slot.number == empty) {
            slot = Slot{id, size_++};
        }
        return slot.number;
    }

    std::size_t size() const { return size_; }

private:
    static constexpr std::size_t empty = SIZE_MAX;
    struct Slot {
        VertexId id;
        std::size_t number = empty;
    };

    static Slot& find(std::vector<Slot>& slots, const VertexId& id) {
        const std::size_t mask = slots.size() - 1;
        std::size_t i = std::size_t(id.full ^ (id.partial * 0x9E3779B97F4A7C15ull)) & mask;
        while (slots[i].number != empty && !(slots[i].id == id)) i = (i + 1) & mask;
        return slots[i];
    }

    void grow() {
        std::vector<Slot> larger(slots_.size() * 2);
        for (const Slot& s : slots_)
            if (s.number != empty) find(larger, s.id) = s;
        slots_.swap(larger);
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

} // namespace zregion
