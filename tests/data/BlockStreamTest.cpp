#include "data/BlockStream.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

namespace zregion {
namespace {

struct Received {
    std::vector<std::string> blocks;
    std::size_t failAt = std::size_t(-1);  // the block the sink refuses

    BlockStream::Sink sink() {
        return [this](const char* data, std::size_t size) {
            if (blocks.size() == failAt) return false;
            blocks.emplace_back(data, size);
            return true;
        };
    }
    std::string text() const {
        std::string all;
        for (const std::string& b : blocks) all += b;
        return all;
    }
};

// Pieces below, at and above the block's room reach the sink whole and in
// order, through the block or, from a block's size on, directly.
TEST(BlockStreamTest, PiecesOfEverySizeArriveInOrder) {
    const std::vector<std::vector<std::size_t>> patterns = {
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {7, 1}, {8}, {5, 5}, {3, 20, 2}, {8, 8, 8}, {0, 9, 0, 4},
    };
    for (const auto& pattern : patterns) {
        Received received;
        std::string expected;
        {
            BlockStream os(received.sink(), 8);
            char next = 'a';
            for (std::size_t size : pattern) {
                const std::string piece(size, next++);
                if (size == 1)
                    os.put(piece[0]);
                else
                    os << piece;
                expected += piece;
            }
            EXPECT_TRUE(os.finish());
        }
        EXPECT_EQ(received.text(), expected);
        for (const std::string& block : received.blocks) EXPECT_FALSE(block.empty());
    }
}

TEST(BlockStreamTest, RefusedBlockStopsTheStreamForGood) {
    Received received;
    received.failAt = 1;
    BlockStream os(received.sink(), 4);
    os << "abc";
    os << "defgh";  // hands over "abc", then is refused
    os << "ij";
    EXPECT_TRUE(os.fail());
    EXPECT_FALSE(os.finish());
    EXPECT_EQ(received.blocks, std::vector<std::string>{"abc"});
}

// Text of an unfinished stream (a failed computation) reaches no file.
TEST(BlockStreamTest, DestructionHandsOverNothing) {
    Received received;
    {
        BlockStream os(received.sink(), 16);
        os << "partial";
    }
    EXPECT_TRUE(received.blocks.empty());
}

// A host program's locale with thousands separators and a decimal comma.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(BlockStreamTest, NumbersIgnoreTheGlobalLocale) {
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    Received received;
    {
        BlockStream os(received.sink());
        os << 1234567 << ' ' << 0.5;
        EXPECT_TRUE(os.finish());
    }
    std::locale::global(previous);
    EXPECT_EQ(received.text(), "1234567 0.5");
}

} // namespace
} // namespace zregion
