#include "region/FacetStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace zregion {
namespace {

template <class T>
class FacetStoreTest : public ::testing::Test {};
using NumberTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(FacetStoreTest, NumberTypes);

// A facet whose every field depends on i, so a facet copied from the wrong
// record, or only in part, differs from the one expected.
template <class T>
BasicFacet<T> numbered(std::size_t i, std::int32_t d, std::int32_t n) {
    BasicFacet<T> f(d);
    for (std::int32_t j = 0; j < d; ++j) f.normal[std::size_t(j)] = T(double(i) * 0.25 - double(j) / 3.0);
    // A negative zero and a NaN must come back as the same bits.
    if (d > 1 && i % 3 == 0) f.normal[1] = -T(0);
    if (d > 2 && i % 5 == 0) f.normal[2] = std::numeric_limits<T>::quiet_NaN();
    for (std::int32_t j = 0; j < d; ++j) f.defset.push_back(std::int32_t((i * 7 + std::size_t(j) * 13) % std::size_t(n)));
    f.scheme = Bits(std::size_t(n));
    for (std::int32_t p = 0; p < n; ++p)
        if ((std::size_t(p) * 31 + i) % 3 == 0) f.scheme.set(std::size_t(p));
    f.droppedIndex = std::int32_t(i % 11) - 1;
    f.addedIndex = std::int32_t(i % 13);
    f.belowCount = std::int32_t(i % std::size_t(n));
    f.twinSlot = i % 2 ? std::int32_t(i / 2) : -1;
    f.mirrored = i % 2 == 1;
    f.onePoint = i % 7 == 0;
    // Some facets carry sums below and others not, as a mixed store may hold.
    if (i % 4 != 3) {
        f.below.startEmpty(std::size_t(d));
        for (std::size_t j = 0; j < f.below.parts.size(); ++j) f.below.parts[j] = double(i) + double(j) / 7.0;
        f.below.tag = 0x9E3779B97F4A7C15ull * (i + 1);
    }
    return f;
}

template <class T>
std::string differenceOf(const BasicFacet<T>& got, const BasicFacet<T>& want) {
    if (got.dim != want.dim || got.normal.dim != want.normal.dim) return "dimension";
    if (got.normal.coords.size() != want.normal.coords.size() ||
        std::memcmp(got.normal.coords.data(), want.normal.coords.data(), want.normal.coords.size() * sizeof(T)) != 0)
        return "normal";
    if (got.defset != want.defset) return "defining set";
    if (got.scheme != want.scheme) return "scheme";
    if (got.droppedIndex != want.droppedIndex || got.addedIndex != want.addedIndex) return "dropped or added index";
    if (got.belowCount != want.belowCount || got.twinSlot != want.twinSlot) return "count below or twin slot";
    if (got.mirrored != want.mirrored || got.onePoint != want.onePoint) return "flags";
    if (got.below.parts != want.below.parts || got.below.tag != want.below.tag) return "sums below";
    if (!got.vertices.empty()) return "vertices";
    return "";
}

struct StoreCase {
    const char* name;
    std::size_t facets;
    std::int32_t d;
    std::int32_t n;
};

const StoreCase storeCases[] = {
    {"one facet", 1, 3, 10},
    {"a scheme of whole blocks", 20, 2, 64},
    {"a scheme ending inside a block", 20, 4, 37},
    {"several chunks", 9000, 3, 500},
};

// Every facet comes back exact and in order, read in place, by the
// iterator, and taken from the front in blocks that straddle the chunks.
TYPED_TEST(FacetStoreTest, GivesBackEveryFacetExactlyInOrder) {
    using T = TypeParam;
    for (const StoreCase& c : storeCases) {
        FacetStore<T> store;
        for (std::size_t i = 0; i < c.facets; ++i) {
            BasicFacet<T> f = numbered<T>(i, c.d, c.n);
            f.vertices.emplace_back(c.d);
            store.push_back(f);
        }
        ASSERT_EQ(store.size(), c.facets) << c.name;
        std::size_t i = 0;
        for (const BasicFacet<T>& f : store) {
            ASSERT_EQ(differenceOf(f, numbered<T>(i, c.d, c.n)), "") << c.name << ", iterated facet " << i;
            ++i;
        }
        EXPECT_EQ(i, c.facets) << c.name;
        std::vector<BasicFacet<T>> block;
        std::size_t taken = 0;
        while (!store.empty()) {
            store.takeFront(3000, block);
            ASSERT_FALSE(block.empty()) << c.name;
            for (const BasicFacet<T>& f : block) {
                ASSERT_EQ(differenceOf(f, numbered<T>(taken, c.d, c.n)), "") << c.name << ", taken facet " << taken;
                ++taken;
            }
            EXPECT_EQ(store.size(), c.facets - taken) << c.name;
        }
        EXPECT_EQ(taken, c.facets) << c.name;
    }
}

// The facets of a taken block are reused: whatever they held before, wider
// or narrower, the copy overwrites all of it.
TYPED_TEST(FacetStoreTest, TakenFacetsKeepNothingOfWhatTheyHeld) {
    using T = TypeParam;
    FacetStore<T> store;
    for (std::size_t i = 0; i < 4; ++i) store.push_back(numbered<T>(i, 3, 40));
    std::vector<BasicFacet<T>> block;
    block.push_back(numbered<T>(100, 5, 200));
    block.push_back(numbered<T>(101, 2, 9));
    block.back().scheme.set();
    block.push_back(numbered<T>(102, 3, 40));
    block.back().vertices.emplace_back(3);
    for (std::size_t i = 0; i < 6; ++i) block.push_back(numbered<T>(200 + i, 3, 40));
    store.takeFront(3, block);
    ASSERT_EQ(block.size(), 3u) << "the block holds what was taken and no more";
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(differenceOf(block[i], numbered<T>(i, 3, 40)), "") << "facet " << i;
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(differenceOf(store.front(), numbered<T>(3, 3, 40)), "") << "the facet left at the front";
    store.takeFront(5, block);
    ASSERT_EQ(block.size(), 1u) << "no more than the store holds";
    EXPECT_TRUE(store.empty());
    store.takeFront(5, block);
    EXPECT_TRUE(block.empty()) << "an empty store gives nothing";
}

// A wider facet than those stored widens every record; a narrower one
// after it keeps its own sizes.
TYPED_TEST(FacetStoreTest, FacetsOfOtherWidthsKeepTheirSizes) {
    using T = TypeParam;
    const struct {
        std::int32_t d;
        std::int32_t n;
    } widths[] = {{2, 9}, {2, 9}, {4, 70}, {3, 33}, {2, 9}, {5, 64}};
    FacetStore<T> store;
    std::vector<BasicFacet<T>> expected;
    for (std::size_t i = 0; i < std::size(widths); ++i) {
        expected.push_back(numbered<T>(i, widths[i].d, widths[i].n));
        store.push_back(expected.back());
    }
    // Taken facets make room at the front; the widening keeps the rest in order.
    std::vector<BasicFacet<T>> block;
    store.takeFront(1, block);
    expected.erase(expected.begin());
    store.push_back(numbered<T>(50, 6, 130));
    expected.push_back(numbered<T>(50, 6, 130));
    ASSERT_EQ(store.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(differenceOf(store.at(i), expected[i]), "") << "facet " << i;
}

// Pushing behind a front that is being taken, as the walk's queue does,
// keeps first in, first out across chunks.
TYPED_TEST(FacetStoreTest, ServesAsAQueueAcrossChunks) {
    using T = TypeParam;
    FacetStore<T> store;
    std::size_t pushed = 0;
    std::size_t taken = 0;
    std::vector<BasicFacet<T>> block;
    for (int round = 0; round < 12; ++round) {
        for (int j = 0; j < 1500; ++j) store.push_back(numbered<T>(pushed++, 3, 50));
        store.takeFront(1000, block);
        for (const BasicFacet<T>& f : block) {
            ASSERT_EQ(differenceOf(f, numbered<T>(taken, 3, 50)), "") << "round " << round << ", facet " << taken;
            ++taken;
        }
        ASSERT_EQ(store.size(), pushed - taken) << "round " << round;
    }
    store.clear();
    EXPECT_TRUE(store.empty());
    EXPECT_EQ(store.begin(), store.end());
    store.push_back(numbered<T>(7, 3, 50));
    EXPECT_EQ(differenceOf(store.front(), numbered<T>(7, 3, 50)), "") << "after clear";
}

// Appending on the workers stores what pushing one facet after another
// stores, twin slot aside: from an empty store, behind a front being taken,
// across chunks, and when a wider facet widens every record.
TYPED_TEST(FacetStoreTest, AppendsOnTheWorkersWhatPushesStore) {
    using T = TypeParam;
    using Store = FacetStore<T>;
    struct Append {
        std::size_t facets;
        std::int32_t d;
        std::int32_t n;
    };
    const Append appends[] = {{1, 2, 20}, {3000, 2, 20}, {2500, 2, 20}, {1200, 3, 70}, {5000, 3, 70}};
    WorkerPool workers(3);
    Store pushed, appended;
    std::vector<BasicFacet<T>> facets, block;
    std::vector<typename Store::KeptScheme> kept;
    std::size_t next = 0;
    for (const Append& a : appends) {
        facets.clear();
        for (std::size_t j = 0; j < a.facets; ++j) facets.push_back(numbered<T>(next++, a.d, a.n));
        kept.resize(facets.size());
        for (std::size_t j = 0; j < facets.size(); ++j) appended.keptSchemeInto(facets[j], kept[j]);
        // The slot given, not the facet's, is stored.
        const auto slotOf = [](std::size_t j) { return std::int32_t(j % 5) - 1; };
        appended.append(facets.size(), [&](std::size_t j) {
            return typename Store::Appended{&facets[j], &kept[j], slotOf(j)};
        }, workers);
        for (std::size_t j = 0; j < facets.size(); ++j) {
            facets[j].twinSlot = slotOf(j);
            pushed.push_back(facets[j]);
        }
        ASSERT_EQ(appended.size(), pushed.size());
        for (std::size_t i = 0; i < pushed.size(); ++i)
            ASSERT_EQ(differenceOf(appended.at(i), pushed.at(i)), "") << "after " << a.facets << ", facet " << i;
        pushed.takeFront(a.facets / 2, block);
        appended.takeFront(a.facets / 2, block);
    }
    appended.append(0, [&](std::size_t) -> typename Store::Appended { throw std::logic_error("no facet"); }, workers);
    EXPECT_EQ(appended.size(), pushed.size()) << "an empty append";
}

} // namespace
} // namespace zregion

namespace zregion {
namespace {

// Points on a grid with some of them on the plane x + y = 0.75, where the
// sign of an offset is at the mercy of rounding.
std::vector<double> gridPoints(std::int32_t n) {
    std::vector<double> packed;
    for (std::int32_t i = 0; i < n; ++i) {
        const double x = double(i % 7) / 8.0;
        packed.insert(packed.end(), {x, i % 3 == 0 ? 0.75 - x : double(i % 5) / 4.0, double(i) / double(n)});
    }
    return packed;
}

// A facet through point 0 whose scheme is the sign of the offsets along the
// normal, then changed as described.
BasicFacet<double> facetAlong(const std::vector<double>& packed, std::int32_t n, std::vector<double> normal) {
    BasicFacet<double> f(3);
    f.normal.coords = normal;
    f.defset = {0, 5, 9};
    f.scheme = Bits(std::size_t(n));
    for (std::int32_t p = 0; p < n; ++p) {
        double s = 0;
        for (std::size_t j = 0; j < 3; ++j) s = normal[j] * (packed[std::size_t(p) * 3 + j] - packed[j]) + s;
        if (s > 0 && p != 5 && p != 9 && p != 0) f.scheme.set(std::size_t(p));
    }
    f.addedIndex = 9;
    f.belowCount = std::int32_t(f.scheme.size() - f.scheme.count()) - 3;
    return f;
}

// A store told the points gives every scheme back exactly: schemes that
// follow their normal, schemes that contradict it anywhere, and facets the
// points do not fit; one that follows its normal keeps no points at all.
TEST(FacetStoreSides, GivesBackEverySchemeAndKeepsFewPointsOfThoseThatFollowTheNormal) {
    const std::int32_t n = 300;
    const std::vector<double> packed = gridPoints(n);
    std::vector<BasicFacet<double>> facets;
    facets.push_back(facetAlong(packed, n, {0.3, -1.0, 0.2}));
    facets.push_back(facetAlong(packed, n, {1.0, 1.0, 0.0}));
    BasicFacet<double> contradicted = facetAlong(packed, n, {0.3, -1.0, 0.2});
    contradicted.scheme.flip(3).flip(200).flip(299);
    facets.push_back(contradicted);
    BasicFacet<double> unplaced = facetAlong(packed, n, {0.0, 0.0, 1.0});
    unplaced.defset.front() = -1;
    unplaced.scheme.flip(17);
    facets.push_back(unplaced);
    BasicFacet<double> shorter = facetAlong(packed, n, {0.0, 1.0, 0.0});
    shorter.scheme.resize(40);
    facets.push_back(shorter);
    for (std::size_t i = 0; i < 5000; ++i) facets.push_back(numbered<double>(i, 3, n));

    FacetStore<double> store;
    store.push_back(facets[0]);
    store.recoverSidesFrom(SideRecovery(packed, 3, n));
    FacetStore<double>::KeptScheme kept;
    store.keptSchemeInto(facets[0], kept);
    EXPECT_TRUE(kept.guessed && kept.flips.empty()) << "a scheme that follows its normal";
    store.keptSchemeInto(contradicted, kept);
    EXPECT_EQ(kept.flips, (std::vector<std::int32_t>{3, 200, 299})) << "the points that contradict the normal";
    for (std::size_t i = 1; i < facets.size(); ++i) {
        if (i % 2 == 0) {
            store.push_back(facets[i]);
        } else {
            store.keptSchemeInto(facets[i], kept);
            store.push_back(facets[i], kept);
        }
    }
    // Taken on the workers, in place, and with the kept schemes a second
    // store of the same points takes as they are.
    WorkerPool workers(3);
    FacetStore<double> second;
    second.recoverSidesFrom(SideRecovery(packed, 3, n));
    // A third store takes the same blocks appended on the workers.
    FacetStore<double> third;
    third.recoverSidesFrom(SideRecovery(packed, 3, n));
    std::vector<std::size_t> passedOn;
    std::vector<BasicFacet<double>> block;
    std::vector<FacetStore<double>::KeptScheme> keptOfBlock;
    for (int round = 0; !store.empty(); ++round) {
        const std::size_t first = facets.size() - store.size();
        if (round % 3 == 0) {
            store.takeFront(1700, block, workers);
        } else if (round % 3 == 1) {
            store.takeFront(900, block);
        } else {
            store.takeFront(1300, block, keptOfBlock, workers);
            for (std::size_t i = 0; i < block.size(); ++i) {
                second.push_back(block[i], keptOfBlock[i]);
                passedOn.push_back(first + i);
            }
            third.append(block.size(), [&](std::size_t i) {
                return FacetStore<double>::Appended{&block[i], &keptOfBlock[i], block[i].twinSlot};
            }, workers);
        }
        for (std::size_t i = 0; i < block.size(); ++i)
            ASSERT_EQ(differenceOf(block[i], facets[first + i]), "") << "round " << round << ", facet " << first + i;
    }
    ASSERT_EQ(second.size(), passedOn.size());
    ASSERT_FALSE(passedOn.empty());
    ASSERT_EQ(third.size(), passedOn.size());
    for (std::size_t i = 0; i < passedOn.size(); ++i) {
        ASSERT_EQ(differenceOf(second.at(i), facets[passedOn[i]]), "") << "facet " << i << " of the second store";
        ASSERT_EQ(differenceOf(third.at(i), facets[passedOn[i]]), "") << "facet " << i << " of the third store";
    }
}

} // namespace
} // namespace zregion
