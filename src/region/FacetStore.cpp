/*
 * Packs facets into chunks of parallel arrays, with fixed strides per slot for all but the flips,
 * and unpacks them by place, taking them out from the front in the order they came. A record names
 * a shared shape, which holds the facet's real sizes, so padding is cut off again on reading. A
 * scheme is kept either as whole blocks or, while the side recovery is active, as a list of flips.
 * Places count from the first facet not yet taken, and every chunk but the last must be full for
 * the index arithmetic to hold. Anything that widens the strides repacks the whole store first.
 */
#include "region/FacetStore.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace zregion {

template <class T>
void FacetStore<T>::clear() {
    // The widths and the recovery stay, so chunks opened later use the same strides. The shapes
    // can go because no record is left to name one, and lastShape has to restart with them.
    chunks.clear();
    taken = 0;
    count = 0;
    shapes.clear();
    lastShape = 0;
}

template <class T>
void FacetStore<T>::push_back(const FacetT& facet) {
    // Room is made before a chunk is opened, because widening empties and rebuilds the chunks and
    // would leave an earlier reference dangling.
    widenFor(facet);
    pack(facet, openChunk());
    ++count;
}

// In a store that keeps whole schemes the result is empty and unguessed, and pack then reads the
// facet's own scheme instead. The flips are cleared first because the fallback in flipsOf only
// appends.
template <class T>
void FacetStore<T>::keptSchemeInto(const FacetT& facet, KeptScheme& kept) const {
    kept.flips.clear();
    kept.guessed = recoversSides() && flipsOf(facet, kept.flips);
}

// Spares pack the work of finding the flips. They are read back against this store's recovery, so
// kept must have been made under the same one; without a recovery it is ignored.
template <class T>
void FacetStore<T>::push_back(const FacetT& facet, const KeptScheme& kept) {
    widenFor(facet);
    pack(facet, kept, openChunk());
    ++count;
}

template <class T>
void FacetStore<T>::recoverSidesFrom(SideRecovery sides) {
    std::vector<FacetT> kept;
    // This has to come before the recovery is set: unpacking chooses between blocks and flips by
    // recoversSides, and these facets were packed in the old form. Taking all of them also clears
    // the store.
    takeFront(count, kept);
    if constexpr (std::is_same_v<T, double>) recovery = std::move(sides);
    // No chunk is left that depends on the old block width. If the recovery turns out not to be
    // active, widenFor raises the width again from the facets themselves.
    schemeBlocks = 0;
    for (const FacetT& f : kept) {
        widenFor(f);
        pack(f, openChunk());
        ++count;
    }
}

// Always false for float, so a float store keeps whole schemes whatever recovery it is given.
template <class T>
bool FacetStore<T>::recoversSides() const {
    return std::is_same_v<T, double> && recovery.active();
}

// A facet the points do not fit lists the points of its scheme itself.
template <class T>
bool FacetStore<T>::flipsOf(const FacetT& facet, std::vector<std::int32_t>& flips) const {
    if constexpr (std::is_same_v<T, double>) {
        if (recovery.covers(facet)) {
            recovery.disagreementsInto(facet, flips);
            return true;
        }
    }
    for (std::size_t p = facet.scheme.find_first(); p != Bits::npos; p = facet.scheme.find_next(p))
        flips.push_back(std::int32_t(p));
    return false;
}

// Every bit is overwritten, so what the scheme held before does not matter.
template <class T>
void FacetStore<T>::schemeOf(const Chunk& c, std::size_t slot, const Record& r, const Shape& shape,
                             FacetT& facet) const {
    if (!recoversSides()) {
        facet.scheme.resize(std::size_t(shape.schemeBits));
        // Slots lie schemeBlocks apart, but only as many blocks as this facet's own bit count
        // needs are read; the rest of the slot is padding.
        const Block* blocks = c.schemes.data() + slot * schemeBlocks;
        boost::from_block_range(blocks, blocks + facet.scheme.num_blocks(), facet.scheme);
        return;
    }
    const std::int32_t* flips = c.flips.data() + r.flipsBegin;
    const std::size_t flipCount = flipCountAt(c, slot);
    if constexpr (std::is_same_v<T, double>) {
        if (r.flags & guessedFlag) {
            // The recovery works from the facet's normal and defset, so copyInto must have filled
            // both before it comes here.
            recovery.schemeInto(facet.normal.coords.data(), facet.defset.data(), facet.defset.size(), flips,
                                flipCount, facet.scheme);
            return;
        }
    }
    facet.scheme.resize(std::size_t(shape.schemeBits));
    // The flips only set bits, so those left from a reused facet have to be cleared first.
    facet.scheme.reset();
    for (std::size_t i = 0; i < flipCount; ++i) facet.scheme.set(std::size_t(flips[i]));
}

template <class T>
std::size_t FacetStore<T>::flipCountAt(const Chunk& c, std::size_t slot) const {
    // Flips lie in record order, so a record's list ends where the next one begins, and the last
    // record's at the end of the array. Starts 5, 7, 7 with 10 flips in all give counts 2, 0 and
    // 3.
    const std::size_t end = slot + 1 < c.records.size() ? c.records[slot + 1].flipsBegin : c.flips.size();
    return end - c.records[slot].flipsBegin;
}

// Every chunk gets its full room at once, so its arrays never move or grow.
template <class T>
typename FacetStore<T>::Chunk& FacetStore<T>::openChunk() {
    // A new chunk is opened only when the last one is full, which keeps index / chunkFacets and
    // index % chunkFacets valid for finding a record.
    if (!chunks.empty() && chunks.back().records.size() < chunkFacets) return chunks.back();
    Chunk& c = chunks.emplace_back();
    c.records.reserve(chunkFacets);
    c.normals.reserve(chunkFacets * normalWidth);
    c.defsets.reserve(chunkFacets * defsetWidth);
    c.schemes.reserve(chunkFacets * schemeBlocks);
    c.sums.reserve(chunkFacets * sumWidth);
    return c;
}

// A facet wider than the records so far has every stored facet packed
// again at the new width; a walk's facets all have the same widths.
template <class T>
void FacetStore<T>::widenFor(const FacetT& facet) {
    // With an active recovery the need for blocks is zero, so schemes never cause a repacking.
    widenTo(facet.normal.coords.size(), facet.defset.size(), recoversSides() ? 0 : facet.scheme.num_blocks(),
            facet.below.parts.size());
}

template <class T>
void FacetStore<T>::widenTo(std::size_t normalNeed, std::size_t defsetNeed, std::size_t blockNeed,
                            std::size_t sumNeed) {
    if (normalNeed <= normalWidth && defsetNeed <= defsetWidth && blockNeed <= schemeBlocks && sumNeed <= sumWidth)
        return;
    std::vector<FacetT> kept;
    // Unpacking needs the old strides, so it comes before the widths change. It leaves the store
    // empty with taken at zero, and the loop below counts the facets in again.
    takeFront(count, kept);
    normalWidth = std::max(normalWidth, normalNeed);
    defsetWidth = std::max(defsetWidth, defsetNeed);
    schemeBlocks = std::max(schemeBlocks, blockNeed);
    sumWidth = std::max(sumWidth, sumNeed);
    for (const FacetT& f : kept) {
        pack(f, openChunk());
        ++count;
    }
}

// The facets come in runs of one shape, so the last one found is tried first.
// A walk's facets share one shape, so the 65536 a record can name are never met.
template <class T>
typename FacetStore<T>::Shape FacetStore<T>::shapeKeyOf(const FacetT& facet) {
    return Shape{facet.dim, facet.normal.dim, std::int32_t(facet.normal.coords.size()),
                 std::int32_t(facet.defset.size()), std::int32_t(facet.scheme.size()),
                 std::int32_t(facet.below.parts.size())};
}

template <class T>
std::uint16_t FacetStore<T>::shapeOf(const Shape& shape) {
    // The size check covers the state after clear, when lastShape is 0 but there is no shape to
    // compare with.
    if (lastShape < shapes.size() && shapes[lastShape] == shape) return lastShape;
    const auto found = std::size_t(std::find(shapes.begin(), shapes.end(), shape) - shapes.begin());
    if (found == shapes.size()) {
        // Numbers are 16 bits wide: the shape given number 65535 still fits, and the next new one
        // throws before it is added.
        if (found > UINT16_MAX) throw std::length_error("more facet shapes than a store names");
        shapes.push_back(shape);
    }
    lastShape = std::uint16_t(found);
    return lastShape;
}

template <class T>
void FacetStore<T>::pack(const FacetT& facet, Chunk& chunk) {
    KeptScheme kept;
    keptSchemeInto(facet, kept);
    pack(facet, kept, chunk);
}

template <class T>
void FacetStore<T>::pack(const FacetT& facet, const KeptScheme& kept, Chunk& chunk) {
    // Taken before the flips are added, so it marks where this record's list starts. It counts
    // within the chunk, not the whole store.
    const auto flipsBegin = std::uint32_t(chunk.flips.size());
    if (recoversSides()) chunk.flips.insert(chunk.flips.end(), kept.flips.begin(), kept.flips.end());
    const auto flags = std::uint8_t((facet.mirrored ? mirroredFlag : 0) | (facet.onePoint ? onePointFlag : 0) |
                                    (recoversSides() && kept.guessed ? guessedFlag : 0));
    chunk.records.push_back(Record{facet.below.tag, facet.droppedIndex, facet.addedIndex, facet.belowCount,
                                   facet.twinSlot, flipsBegin, shapeOf(facet), flags});
    // A full chunk takes no more flips, so their spare room is given back.
    if (chunk.records.size() == chunkFacets) chunk.flips.shrink_to_fit();
    chunk.normals.insert(chunk.normals.end(), facet.normal.coords.begin(), facet.normal.coords.end());
    // The new record is already counted, so this pads its slot to the full stride. At width 4, a
    // third facet with 3 coordinates brings the array from 8 to 11, and the resize to 12.
    chunk.normals.resize(chunk.records.size() * normalWidth, T(0));
    chunk.defsets.insert(chunk.defsets.end(), facet.defset.begin(), facet.defset.end());
    chunk.defsets.resize(chunk.records.size() * defsetWidth, -1);
    if (!recoversSides()) {
        boost::to_block_range(facet.scheme, std::back_inserter(chunk.schemes));
        chunk.schemes.resize(chunk.records.size() * schemeBlocks, Block(0));
    }
    chunk.sums.insert(chunk.sums.end(), facet.below.parts.begin(), facet.below.parts.end());
    chunk.sums.resize(chunk.records.size() * sumWidth, 0.0);
}

// Only the widths, the shapes' numbers and the flips' places are decided in
// order; the records are written on the workers, each into its own slot.
template <class T>
void FacetStore<T>::append(std::size_t total, const AppendSource& source, WorkerPool& workers) {
    if (total == 0) return;
    appendShapes.resize(total);
    appendFlips.resize(total);
    // The source is asked for each facet here and again when packing, from several threads, so it
    // must give the same answer both times. Its kept scheme is read only under an active recovery.
    // Each j writes its own elements, so the ranges need no lock.
    workers.forEach(total, 512, [&](std::size_t begin, std::size_t end, unsigned) {
        for (std::size_t j = begin; j < end; ++j) {
            const Appended a = source(j);
            appendShapes[j] = shapeKeyOf(*a.facet);
            appendFlips[j] = recoversSides() ? std::uint32_t(a.kept->flips.size()) : 0;
        }
    });
    // Widening may repack the store, which clears the shapes and sets taken to zero. So it must
    // come before placeAppend hands out shape numbers and before first is worked out.
    widenForAppend(total);
    placeAppend(total);
    const std::size_t first = taken + count;
    workers.forEach(total, 512, [&](std::size_t begin, std::size_t end, unsigned) {
        for (std::size_t j = begin; j < end; ++j) packAppended(source(j), j, first + j);
    });
    // Raised only after the records are written; first was the place just past the old end.
    count += total;
    for (std::size_t c = first / chunkFacets; c < chunks.size(); ++c)
        if (chunks[c].records.size() == chunkFacets) chunks[c].flips.shrink_to_fit();
}

template <class T>
void FacetStore<T>::widenForAppend(std::size_t total) {
    std::size_t normalNeed = 0, defsetNeed = 0, bitNeed = 0, sumNeed = 0;
    for (std::size_t j = 0; j < total; ++j) {
        const Shape& shape = appendShapes[j];
        normalNeed = std::max(normalNeed, std::size_t(shape.normalSize));
        defsetNeed = std::max(defsetNeed, std::size_t(shape.defsetSize));
        bitNeed = std::max(bitNeed, std::size_t(shape.schemeBits));
        sumNeed = std::max(sumNeed, std::size_t(shape.sumSize));
    }
    const std::size_t blockBits = Bits::bits_per_block;
    // Bits are rounded up to whole blocks: with 64-bit blocks, 130 bits need (130 + 63) / 64 = 3.
    widenTo(normalNeed, defsetNeed, recoversSides() ? 0 : (bitNeed + blockBits - 1) / blockBits, sumNeed);
}

// Turns each appended facet's shape into its number and its flip count
// into where its flips begin, and gives every chunk the room its new
// records take, padded as pack pads them.
template <class T>
void FacetStore<T>::placeAppend(std::size_t total) {
    appendShapeIds.resize(total);
    for (std::size_t j = 0; j < total;) {
        Chunk& c = openChunk();
        // The number of records the chunk will hold afterwards. If chunks held 4, with 3 in the
        // last one and 6 to append, the passes would place 1, 4 and 1 facets.
        const std::size_t used = std::min(chunkFacets, c.records.size() + total - j);
        const std::size_t end = j + used - c.records.size();
        for (std::size_t i = j; i < end; ++i) appendShapeIds[i] = shapeOf(appendShapes[i]);
        if (recoversSides()) {
            for (std::size_t i = j; i < end; ++i) {
                const std::uint32_t flips = appendFlips[i];
                // The count is read before its element is overwritten with the start. In a chunk
                // with 5 flips, counts 2, 0, 3 become starts 5, 7, 7 and the array grows to 10.
                appendFlips[i] = std::uint32_t(c.flips.size());
                c.flips.resize(c.flips.size() + flips);
            }
        }
        c.records.resize(used);
        c.normals.resize(used * normalWidth, T(0));
        c.defsets.resize(used * defsetWidth, -1);
        if (!recoversSides()) c.schemes.resize(used * schemeBlocks, Block(0));
        c.sums.resize(used * sumWidth, 0.0);
        j = end;
    }
}

// Writes only into the slot and flip range that placeAppend reserved and resizes nothing, so
// workers can fill one chunk together. The twin slot comes from the source's entry, not from the
// facet.
template <class T>
void FacetStore<T>::packAppended(const Appended& a, std::size_t j, std::size_t index) {
    const FacetT& facet = *a.facet;
    Chunk& c = chunks[index / chunkFacets];
    const std::size_t slot = index % chunkFacets;
    const std::uint32_t flipsBegin = appendFlips[j];
    if (recoversSides()) std::copy(a.kept->flips.begin(), a.kept->flips.end(), c.flips.begin() + flipsBegin);
    const auto flags = std::uint8_t((facet.mirrored ? mirroredFlag : 0) | (facet.onePoint ? onePointFlag : 0) |
                                    (recoversSides() && a.kept->guessed ? guessedFlag : 0));
    c.records[slot] = Record{facet.below.tag, facet.droppedIndex, facet.addedIndex, facet.belowCount,
                             a.twinSlot, flipsBegin, appendShapeIds[j], flags};
    std::copy(facet.normal.coords.begin(), facet.normal.coords.end(), c.normals.begin() + std::ptrdiff_t(slot * normalWidth));
    std::copy(facet.defset.begin(), facet.defset.end(), c.defsets.begin() + std::ptrdiff_t(slot * defsetWidth));
    if (!recoversSides()) boost::to_block_range(facet.scheme, c.schemes.begin() + std::ptrdiff_t(slot * schemeBlocks));
    std::copy(facet.below.parts.begin(), facet.below.parts.end(), c.sums.begin() + std::ptrdiff_t(slot * sumWidth));
}

// Overwrites a facet that may have been used before, reusing its buffers. Vertices are not stored,
// so they come back empty.
template <class T>
void FacetStore<T>::copyInto(std::size_t place, FacetT& facet) const {
    const std::size_t index = taken + place;
    const Chunk& c = chunks[index / chunkFacets];
    const std::size_t slot = index % chunkFacets;
    const Record& r = c.records[slot];
    const Shape& shape = shapes[r.shape];
    facet.dim = shape.dim;
    facet.normal.dim = shape.normalDim;
    const T* normal = c.normals.data() + slot * normalWidth;
    facet.normal.coords.assign(normal, normal + shape.normalSize);
    const std::int32_t* members = c.defsets.data() + slot * defsetWidth;
    facet.defset.assign(members, members + shape.defsetSize);
    schemeOf(c, slot, r, shape, facet);
    facet.droppedIndex = r.droppedIndex;
    facet.addedIndex = r.addedIndex;
    facet.belowCount = r.belowCount;
    facet.twinSlot = r.twinSlot;
    const double* sums = c.sums.data() + slot * sumWidth;
    facet.below.parts.assign(sums, sums + shape.sumSize);
    facet.below.tag = r.belowTag;
    facet.mirrored = (r.flags & mirroredFlag) != 0;
    facet.onePoint = (r.flags & onePointFlag) != 0;
    facet.vertices.clear();
}

template <class T>
typename FacetStore<T>::FacetT FacetStore<T>::at(std::size_t place) const {
    const std::size_t index = taken + place;
    FacetT facet(shapes[chunks[index / chunkFacets].records[index % chunkFacets].shape].dim);
    copyInto(place, facet);
    return facet;
}

template <class T>
void FacetStore<T>::takeFront(std::size_t wanted, std::vector<FacetT>& out) {
    const std::size_t moving = std::min(wanted, count);
    // Facets already in out are kept as buffers to copy into; afterwards out holds exactly the
    // facets moved, fewer than wanted if the store runs short.
    if (out.size() > moving) out.erase(out.begin() + std::ptrdiff_t(moving), out.end());
    for (std::size_t i = 0; i < moving; ++i) {
        if (i < out.size())
            copyInto(i, out[i]);
        else
            out.push_back(at(i));
    }
    // Dropping shifts every place and may free chunks, so it waits until all copies are made.
    dropTaken(moving);
}

template <class T>
void FacetStore<T>::takeFront(std::size_t wanted, std::vector<FacetT>& out, WorkerPool& workers) {
    const std::size_t moving = std::min(wanted, count);
    // The vector gets its final size before the workers start, since growing it meanwhile would
    // move the facets they write to.
    if (out.size() > moving) out.erase(out.begin() + std::ptrdiff_t(moving), out.end());
    while (out.size() < moving) out.emplace_back(0);
    workers.forEach(moving, 256, [&](std::size_t begin, std::size_t end, unsigned) {
        for (std::size_t i = begin; i < end; ++i) copyInto(i, out[i]);
    });
    dropTaken(moving);
}

template <class T>
void FacetStore<T>::takeFront(std::size_t wanted, std::vector<FacetT>& out, std::vector<KeptScheme>& kept,
                              WorkerPool& workers) {
    const std::size_t moving = std::min(wanted, count);
    if (out.size() > moving) out.erase(out.begin() + std::ptrdiff_t(moving), out.end());
    while (out.size() < moving) out.emplace_back(0);
    // Only ever grown, so that the flip buffers are reused. Entries from out.size() on are left
    // over from earlier calls and belong to no facet.
    if (kept.size() < moving) kept.resize(moving);
    workers.forEach(moving, 256, [&](std::size_t begin, std::size_t end, unsigned) {
        for (std::size_t i = begin; i < end; ++i) {
            copyInto(i, out[i]);
            keptSchemeAt(i, kept[i]);
        }
    });
    dropTaken(moving);
}

// Copies the stored flips as they are, so that a facet moved on to a store with the same recovery
// need not have them found again.
template <class T>
void FacetStore<T>::keptSchemeAt(std::size_t place, KeptScheme& kept) const {
    kept.flips.clear();
    kept.guessed = false;
    // A store without the points keeps whole schemes, and so does the one it feeds.
    if (!recoversSides()) return;
    const std::size_t index = taken + place;
    const Chunk& c = chunks[index / chunkFacets];
    const std::size_t slot = index % chunkFacets;
    const Record& r = c.records[slot];
    kept.flips.assign(c.flips.begin() + r.flipsBegin, c.flips.begin() + r.flipsBegin + flipCountAt(c, slot));
    kept.guessed = (r.flags & guessedFlag) != 0;
}

template <class T>
void FacetStore<T>::dropTaken(std::size_t moving) {
    taken += moving;
    count -= moving;
    // Frees the chunks whose facets are all taken. If chunks held 4, taken at 3 and 6 more moved
    // gives 9, so two chunks go and taken is 1.
    while (!chunks.empty() && taken >= chunkFacets) {
        chunks.pop_front();
        taken -= chunkFacets;
    }
    // An emptied store may still hold a partly filled chunk of taken records; clearing drops it
    // and starts again from place zero.
    if (count == 0) clear();
}

template class FacetStore<float>;
template class FacetStore<double>;

} // namespace zregion
