/*
 * Calls the single-file library through its exported entry point and compares the
 * "Trimmed_region.dat" it leaves in the current directory with a text computed in the test
 * process. The fixture loads the library and writes two good data files; the tests then vary
 * paths, call order, data and arguments. Unusable input is expected to end in a written region of
 * no facets.
 */
#include "entry/RunDriver.h"
#include "data/Cloud.h"
#include "data/TrimmedRegion.h"
#include "support/BuildPaths.h"

#include "support/ScratchDirectory.h"
#include "support/SharedLibrary.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zregion {
namespace {

using test::readText;
using test::ScratchDirectory;
using test::SharedLibrary;
using test::writeText;

const char* const square = "0.5 2 5\n0 0\n4 0\n4 4\n0 4\n1 2\n";
const char* const tetrahedron = "0.4 3 6\n0 0 0\n3 0 0\n0 3 0\n0 0 3\n1 1 1\n2 0.5 0.25\n";

// What the library should write for a data file, computed in this process.
std::string expectedText(const std::string& path) {
    Cloud cloud;
    cloud.readPath(path);
    // The status is not examined: whatever region comes back is written out, as the comparison
    // needs only the text.
    RegionStatus status = RegionStatus::Ok;
    const TrimmedRegion region = libraryRegion(cloud, status);
    std::ostringstream os;
    region.writeTo(os);
    return os.str();
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library.loaded()) << library.error();
        std::filesystem::create_directory("data");
        writeText("data/square.dat", square);
        writeText("data/tetrahedron.dat", tetrahedron);
    }
    ScratchDirectory dir;
    SharedLibrary library{ZREGION_LIBRARY_PATH};
};

TEST_F(LibraryTest, WritesTheRegionIntoTheWorkingDirectory) {
    library.call("square.dat", dir.prefix() + "data/");
    const std::string text = readText("Trimmed_region.dat");
    EXPECT_EQ(text, expectedText("data/square.dat"));
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(text.rfind("The calculated trimmed region: (", 0), 0u);
    EXPECT_EQ(text.find("(0 facets)"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("data/Trimmed_region.dat"));
}

TEST_F(LibraryTest, JoinsDirectoryAndFileNameWithoutASeparator) {
    struct Case {
        const char* name;
        std::string fileName;
        std::string directory;
    };
    // "data/sq" and "uare.dat" meet in "data/square.dat" only by plain concatenation; an added
    // separator would give "data/sq/uare.dat", which does not exist.
    const Case cases[] = {
        {"directory with separator", "square.dat", dir.prefix() + "data/"},
        {"name split inside the last component", "uare.dat", dir.prefix() + "data/sq"},
        {"empty directory", "data/square.dat", ""},
    };
    const std::string expected = expectedText("data/square.dat");
    for (const Case& c : cases) {
        // Without the removal, the result of the previous case would satisfy the comparison even
        // if this call wrote nothing.
        std::filesystem::remove("Trimmed_region.dat");
        library.call(c.fileName, c.directory);
        EXPECT_EQ(readText("Trimmed_region.dat"), expected) << c.name;
    }
}

// Goes from three coordinates to two and back, so state left over from either file would show up
// in the following result.
TEST_F(LibraryTest, EachCallDependsOnlyOnItsOwnDataFile) {
    library.call("tetrahedron.dat", "data/");
    EXPECT_EQ(readText("Trimmed_region.dat"), expectedText("data/tetrahedron.dat"));
    library.call("square.dat", "data/");
    EXPECT_EQ(readText("Trimmed_region.dat"), expectedText("data/square.dat"));
    library.call("tetrahedron.dat", "data/");
    EXPECT_EQ(readText("Trimmed_region.dat"), expectedText("data/tetrahedron.dat"));
}

// Data the computation cannot use reach it unchecked and give a region of no facets.
TEST_F(LibraryTest, UnusableDataGiveAnEmptyRegion) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
    };
    const Case cases[] = {
        {"missing file", nullptr},
        {"no points", "0.5 2 0\n"},
        {"dimension 0", "0.5 0 3\n"},
        {"negative dimension", "0.5 -2 3\n1 2\n"},
        {"fewer points than announced", "0.5 2 6\n0 0\n4 0\n4 4\n"},
        {"alpha 0", "0 2 4\n0 0\n4 0\n4 4\n0 4\n"},
        {"header beyond memory", "0.5 3 2000000000\n1 2 3\n"},
        {"not a number", "0.5 2 4\n0 0\n4 nan\n4 4\n0 4\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("case.dat");
        if (c.text) writeText("case.dat", c.text);
        // The placeholder text shows that the library replaced the file, rather than leaving an
        // earlier empty region in place.
        writeText("Trimmed_region.dat", "stale");
        library.call("case.dat", "");
        EXPECT_EQ(readText("Trimmed_region.dat"), "The calculated trimmed region: (0 facets) \n") << c.name;
    }
}

TEST_F(LibraryTest, MissingArgumentsAreReadAsEmptyStrings) {
    // One array serves as both arguments: the arrays exist but their first string is null, unlike
    // the case where the arrays themselves are null.
    char* none[] = {nullptr};
    struct Case {
        const char* name;
        char** fileNames;
        char** directories;
    };
    const Case cases[] = {
        {"null arrays", nullptr, nullptr},
        {"null strings", none, none},
    };
    for (const Case& c : cases) {
        writeText("Trimmed_region.dat", "stale");
        library.entryPoint()(c.fileNames, c.directories);
        EXPECT_EQ(readText("Trimmed_region.dat"), "The calculated trimmed region: (0 facets) \n") << c.name;
    }
}

TEST_F(LibraryTest, UnwritableResultIsNoCrash) {
    // A directory under the result's name makes opening it for writing fail. The call must still
    // return and leave the directory in place.
    std::filesystem::create_directory("Trimmed_region.dat");
    library.call("square.dat", "data/");
    EXPECT_TRUE(std::filesystem::is_directory("Trimmed_region.dat"));
}

} // namespace
} // namespace zregion
