#include "data/ReservedTitle.h"

#include "support/StringFile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zregion {
namespace {

std::string countTitle(std::size_t count) { return "count " + std::to_string(count) + "\n"; }

std::string bodyOf(std::size_t lines) {
    std::string body;
    for (std::size_t i = 0; i < lines; ++i) body += "line " + std::to_string(i) + " of the body\n";
    return body;
}

// Whatever the guess, the file ends as the real title and the body of the
// last walk after what came before the title; only a room of another size
// than the title moves the body, and a count known to outgrow the room moves
// it then rather than at the end.
TEST(ReservedTitle, LeavesTheRealTitleBeforeTheBodyWhateverTheGuess) {
    struct Case {
        const char* name;
        std::size_t guess;
        std::size_t count;
        std::size_t lowerBound;  // told on the way; 0: nothing
        bool restart;
        std::size_t lines;
        std::size_t moves;
    };
    // The longest bodies take several of the blocks the body moves in.
    const Case cases[] = {
        {"right length", 20000, 35000, 0, false, 100, 0},
        {"too short, found at the end", 9, 123456, 0, false, 400000, 1},
        {"too long, found at the end", 1000000000, 7, 0, false, 400000, 1},
        {"too short, widened on the way", 9, 1234, 1200, false, 100, 1},
        {"a lower bound within the room", 9999, 1234, 500, false, 100, 0},
        {"restarted", 5, 5000, 0, true, 100, 1},
        {"the count zero, no body", 100, 0, 0, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::StringFile file;
        file.stream << "head before the title|";
        ReservedTitle title(file.stream, file, countTitle);
        if (c.restart) {
            title.start(c.guess * 1000);
            file.stream << bodyOf(300);
        }
        title.start(c.guess);
        const std::string body = bodyOf(c.lines);
        file.stream << body.substr(0, body.size() / 2);
        if (c.lowerBound) title.atLeast(c.lowerBound);
        file.stream << body.substr(body.size() / 2);
        title.end(c.count);
        ASSERT_TRUE(file.stream.finish());
        EXPECT_EQ(file.text, "head before the title|" + countTitle(c.count) + body);
        EXPECT_EQ(title.moves(), c.moves);
    }
}

TEST(ReservedTitle, EndedWithoutAStartWritesTheTitleAlone) {
    test::StringFile file;
    ReservedTitle title(file.stream, file, countTitle);
    title.end(3);
    ASSERT_TRUE(file.stream.finish());
    EXPECT_EQ(file.text, "count 3\n");
}

// A file that refuses to move the body fails the end, not the walk that
// told the count on the way.
TEST(ReservedTitle, AFileThatRefusesFailsAtTheEnd) {
    struct RefusingFile : test::StringFile {
        void readAt(std::uint64_t, char*, std::size_t) override { throw std::runtime_error("refused"); }
    };
    RefusingFile file;
    ReservedTitle title(file.stream, file, countTitle);
    title.start(5);
    file.stream << bodyOf(10);
    EXPECT_NO_THROW(title.atLeast(50));
    EXPECT_THROW(title.end(50), std::runtime_error);
}

} // namespace
} // namespace zregion
