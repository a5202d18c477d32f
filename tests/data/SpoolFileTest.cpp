/*
 * Checks that SpoolFile stores streamed text, hands it over once through moveTo and reports a
 * temporary directory it cannot use.
 */
#include "data/SpoolFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <sstream>
#include <string>

namespace zregion {
namespace {

// Text of several blocks comes back whole, and only what came after the
// last clear; a moved spool is empty, and takes new text.
TEST(SpoolFile, GivesBackWhatWasWrittenSinceItWasLastCleared) {
    // At 3 MiB the dropped text is longer than the kept 2.7 MB, so a clear that only went back to
    // the start would leave x bytes at the end.
    const std::string dropped(3u << 20, 'x');
    std::string kept = "head ";
    for (int i = 0; i < 400000; ++i) kept += std::to_string(i) + ";";
    SpoolFile spool;
    spool.stream() << dropped;
    spool.clear();
    spool.stream() << kept;
    std::ostringstream once, twice;
    spool.moveTo(once);
    EXPECT_TRUE(once.str() == kept);
    spool.moveTo(twice);
    EXPECT_TRUE(twice.str().empty());
    spool.stream() << "tail";
    std::ostringstream again;
    spool.moveTo(again);
    EXPECT_EQ(again.str(), "tail");

    SpoolFile empty;
    std::ostringstream nothing;
    empty.moveTo(nothing);
    EXPECT_TRUE(nothing.str().empty());
}

TEST(SpoolFile, ATemporaryDirectoryThatIsNoneFailsWithItsName) {
    const char* before = std::getenv("TMPDIR");
    // Copied, because setenv may invalidate the pointer that getenv gave.
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", "/nonexistent/zregion-spool", 1);
    // Built outside the try: the constructor must not throw, only the first use.
    SpoolFile spool;
    try {
        spool.stream() << "text";
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/zregion-spool"), std::string::npos) << e.what();
    }
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

} // namespace
} // namespace zregion
