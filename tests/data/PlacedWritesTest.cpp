#include "data/PlacedWrites.h"

#include "support/StringFile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace zregion {
namespace {

// Texts go after what the stream wrote, in the order given, across drains,
// and the stream goes on after them.
TEST(PlacedWrites, AppendsAfterTheStreamInOrderAndHandsTheFileBack) {
    test::StringFile file;
    file.stream << "head|";
    std::string expected = "head|";
    {
        PlacedWrites writes(file.stream, file);
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 100; ++i) {
                std::string text(std::size_t(1 + (i * 7919) % 20000), char('a' + (i + round) % 26));
                expected += text;
                writes.append(std::move(text));
            }
            writes.drain();
            file.stream << "|" << round;
            expected += "|" + std::to_string(round);
        }
    }
    ASSERT_TRUE(file.stream.finish());
    EXPECT_TRUE(file.text == expected);
}

// A file that refuses a text: the texts after it are dropped, and every
// drain from then on throws the refusal.
TEST(PlacedWrites, ThrowsTheFilesRefusalAtEachDrain) {
    struct RefusingFile : test::StringFile {
        void writeAt(std::uint64_t offset, const char* data, std::size_t count) override {
            if (offset >= 10) throw std::runtime_error("refused");
            StringFile::writeAt(offset, data, count);
        }
    };
    RefusingFile file;
    PlacedWrites writes(file.stream, file);
    writes.append("0123456789");
    writes.append("refused");
    writes.append("dropped");
    EXPECT_THROW(writes.drain(), std::runtime_error);
    EXPECT_THROW(writes.drain(), std::runtime_error);
    EXPECT_EQ(file.text, "0123456789");
}

} // namespace
} // namespace zregion
