#pragma once

#include "geometry/WorkerPool.h"
#include "region/Facet.h"
#include "region/SideRecovery.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <vector>

namespace zregion {

// A queue of facets kept as flat records: the normals, defining sets and
// schemes of a chunk of facets share one array each, so a stored facet costs
// its numbers and no heap block of its own. Facets come out as exact copies
// of what went in, except their vertices, which are not kept. A double store
// given the walk's points keeps of each scheme only the points where it
// disagrees with the facet's normal, so a facet's size does not grow with n.
template <class T>
class FacetStore {
public:
    using FacetT = BasicFacet<T>;

    // Facets read one by one, from the front to the back.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = FacetT;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = FacetT;

        const_iterator() = default;
        const_iterator(const FacetStore* store, std::size_t place) : store(store), place(place) {}
        // The facet read holds its own copy, so the arrow keeps it alive.
        struct Arrow {
            FacetT facet;
            const FacetT* operator->() const { return &facet; }
        };

        FacetT operator*() const { return store->at(place); }
        Arrow operator->() const { return Arrow{store->at(place)}; }
        const_iterator& operator++() { return ++place, *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++place; return old; }
        bool operator==(const const_iterator& other) const = default;

    private:
        const FacetStore* store = nullptr;
        std::size_t place = 0;
    };

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    void clear();
    void push_back(const FacetT& facet);
    // What the store keeps of a facet's scheme, found on any thread ahead of
    // its push, since finding it takes a pass over the points.
    struct KeptScheme {
        std::vector<std::int32_t> flips;
        bool guessed = false;
    };
    void keptSchemeInto(const FacetT& facet, KeptScheme& kept) const;
    // The same as push_back, with the kept scheme found before.
    void push_back(const FacetT& facet, const KeptScheme& kept);
    // A facet to append with its kept scheme, and the twin slot it is stored with.
    struct Appended {
        const FacetT* facet;
        const KeptScheme* kept;
        std::int32_t twinSlot;
    };
    using AppendSource = std::function<Appended(std::size_t j)>;
    // The same as push_back of the count facets source gives, in the order
    // of j, with the facets packed on the workers.
    void append(std::size_t count, const AppendSource& source, WorkerPool& workers);
    // From now on the schemes are told from the normals and these points
    // (double facets only); facets already stored are packed again.
    void recoverSidesFrom(SideRecovery recovery);

    // The facet at this place from the front.
    FacetT at(std::size_t place) const;
    FacetT front() const { return at(0); }
    // The same into a facet whose arrays are reused.
    void copyInto(std::size_t place, FacetT& facet) const;
    // Moves up to count facets from the front into out, whose facets are
    // reused, and frees the chunks they leave empty.
    void takeFront(std::size_t count, std::vector<FacetT>& out);
    // The same, with the facets copied on the workers, as telling their
    // schemes takes a pass over the points each.
    void takeFront(std::size_t count, std::vector<FacetT>& out, WorkerPool& workers);
    // The same, with what the store kept of each scheme, which a store of
    // the same points takes as it is.
    void takeFront(std::size_t count, std::vector<FacetT>& out, std::vector<KeptScheme>& kept, WorkerPool& workers);

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count}; }

private:
    // The sizes of a facet's parts: a walk's facets all share one.
    struct Shape {
        std::int32_t dim;
        std::int32_t normalDim;
        std::int32_t normalSize;
        std::int32_t defsetSize;
        std::int32_t schemeBits;
        std::int32_t sumSize;
        bool operator==(const Shape&) const = default;
    };
    // 32 bytes: the flip count is where the next record's flips begin, and
    // the three bools share a byte.
    struct Record {
        std::uint64_t belowTag;
        std::int32_t droppedIndex;
        std::int32_t addedIndex;
        std::int32_t belowCount;
        std::int32_t twinSlot;
        // The scheme's listed points begin here within the chunk's flips.
        std::uint32_t flipsBegin;
        std::uint16_t shape;
        std::uint8_t flags;
    };
    static_assert(sizeof(Record) == 32);
    static constexpr std::uint8_t mirroredFlag = 1;
    static constexpr std::uint8_t onePointFlag = 2;
    // The flips apply to the normal's guess, not to an empty scheme.
    static constexpr std::uint8_t guessedFlag = 4;
    using Block = Bits::block_type;
    // Chunks hold chunkFacets records each, all but the last one full.
    struct Chunk {
        std::vector<Record> records;
        std::vector<T> normals;
        std::vector<std::int32_t> defsets;
        std::vector<Block> schemes;
        std::vector<double> sums;
        std::vector<std::int32_t> flips;
    };
    static constexpr std::size_t chunkFacets = 4096;

    Chunk& openChunk();
    void widenFor(const FacetT& facet);
    void widenTo(std::size_t normalNeed, std::size_t defsetNeed, std::size_t blockNeed, std::size_t sumNeed);
    static Shape shapeKeyOf(const FacetT& facet);
    std::uint16_t shapeOf(const Shape& shape);
    std::uint16_t shapeOf(const FacetT& facet) { return shapeOf(shapeKeyOf(facet)); }
    void widenForAppend(std::size_t total);
    void placeAppend(std::size_t total);
    void packAppended(const Appended& a, std::size_t j, std::size_t index);
    std::size_t flipCountAt(const Chunk& c, std::size_t slot) const;
    void pack(const FacetT& facet, Chunk& chunk);
    void pack(const FacetT& facet, const KeptScheme& kept, Chunk& chunk);
    void dropTaken(std::size_t moving);
    void keptSchemeAt(std::size_t place, KeptScheme& kept) const;
    bool recoversSides() const;
    // The scheme's points as flips, and whether they apply to the normal's guess.
    bool flipsOf(const FacetT& facet, std::vector<std::int32_t>& flips) const;
    void schemeOf(const Chunk& c, std::size_t slot, const Record& r, const Shape& shape, FacetT& facet) const;

    std::deque<Chunk> chunks;
    // Records of the first chunk already taken.
    std::size_t taken = 0;
    std::size_t count = 0;
    // Room per record, set by the widest facet stored so far.
    std::size_t normalWidth = 0;
    std::size_t defsetWidth = 0;
    std::size_t schemeBlocks = 0;
    std::size_t sumWidth = 0;
    std::vector<Shape> shapes;
    std::uint16_t lastShape = 0;
    SideRecovery recovery;
    // Each appended facet's shape, its flip count and then where its flips
    // begin, and its shape's number; kept from one append to the next.
    std::vector<Shape> appendShapes;
    std::vector<std::uint32_t> appendFlips;
    std::vector<std::uint16_t> appendShapeIds;
};

extern template class FacetStore<float>;
extern template class FacetStore<double>;

} // namespace zregion
