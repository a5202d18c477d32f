/*
 * Checks that hiddenName turns a path into a dotted name in the same directory, with the base cut
 * where needed and an ending that differs from call to call.
 */
#include "data/HiddenName.h"

#include <gtest/gtest.h>

#include <climits>

namespace zregion {
namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The hidden name stays in the directory, fits one name's limit, keeps as
// much of the name as fits and never cuts a UTF-8 character in two.
TEST(HiddenNameTest, FitsTheNameLimitAndKeepsWholeCharacters) {
    std::string accented;
    for (int i = 0; i < 127; ++i) accented += "\xc3\xa9";
    struct Case {
        const char* name;
        std::string directory, base;
        std::size_t kept;
    };
    // The base name gains eight bytes, two dots and six more, so 247 of its bytes fit a limit of
    // 255. The accented name has 254 bytes in pairs: a cut at 247 would split a pair, so 246 stay.
    const Case cases[] = {
        {"short name", "", "r.out", 5},
        {"in a directory", "some/dir/", "Trimmed_region.dat", 18},
        {"longest kept whole", "", std::string(247, 'a'), 247},
        {"one byte too long", "/tmp/", std::string(248, 'b'), 247},
        {"longest name", "", std::string(255, 'c'), 247},
        {"two-byte characters", "", accented, 246},
    };
    for (const Case& c : cases) {
        const std::string hidden = hiddenName(c.directory + c.base);
        ASSERT_EQ(hidden.rfind(c.directory, 0), 0u) << c.name;
        const std::string own = hidden.substr(c.directory.size());
        EXPECT_LE(own.size(), std::size_t(NAME_MAX)) << c.name;
        EXPECT_EQ(own.size(), c.kept + 8) << c.name;
        EXPECT_EQ(own.substr(0, c.kept + 2), "." + c.base.substr(0, c.kept) + ".") << c.name;
        // The first byte dropped must begin a character; were it a continuation byte, the cut
        // would lie inside one.
        if (c.kept < c.base.size()) {
            EXPECT_FALSE(continuationByte(c.base[c.kept])) << c.name;
        }
        EXPECT_EQ(own.find('/'), std::string::npos) << c.name;
    }
}

TEST(HiddenNameTest, EachCallGivesAnotherName) {
    EXPECT_NE(hiddenName("out.dat"), hiddenName("out.dat"));
}

} // namespace
} // namespace zregion
