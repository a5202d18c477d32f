/*
 * Checks how a name for output is resolved and when two names mean one output. resolveOutputTarget
 * yields an open descriptor, a path to open in place or a file to be made, and sameFile compares
 * two such results. Relative names and links are made in a scratch directory, which must outlive
 * the calls.
 */
#include "data/OutputTarget.h"
#include "data/TrimmedRegion.h"

#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace zregion {
namespace {

namespace fs = std::filesystem;
using test::ScratchDirectory;
using test::writeText;

TEST(OutputTargetTest, NamesOfOpenDescriptorsAreWrittenInPlace) {
    struct Case {
        const char* name;
        int descriptor;
    };
    const Case cases[] = {{"/dev/stdout", 1}, {"/dev/stderr", 2}, {"/dev/fd/1", 1}, {"/proc/self/fd/2", 2}};
    for (const Case& c : cases) {
        const OutputTarget t = resolveOutputTarget(c.name);
        EXPECT_EQ(t.kind, OutputTarget::Kind::Descriptor) << c.name;
        EXPECT_EQ(t.descriptor, c.descriptor) << c.name;
    }
    // Without a number after fd/ there is no descriptor to take, so the name is opened as a path.
    EXPECT_EQ(resolveOutputTarget("/proc/self/fd/x").kind, OutputTarget::Kind::InPlace);
    EXPECT_EQ(resolveOutputTarget("/dev/null").kind, OutputTarget::Kind::InPlace);
}

TEST(OutputTargetTest, LinkLoopIsOpenedAsNamed) {
    ScratchDirectory dir;
    fs::create_symlink("b", "a");
    fs::create_symlink("a", "b");
    const OutputTarget t = resolveOutputTarget("a");
    EXPECT_EQ(t.kind, OutputTarget::Kind::InPlace);
    EXPECT_EQ(t.path, "a");
    // The library's writer gives up on it without a report.
    TrimmedRegion().write();
    EXPECT_EQ(fs::symlink_status("a").type(), fs::file_type::symlink);
}

TEST(OutputTargetTest, RelativeLinksResolveFromTheirOwnDirectory) {
    ScratchDirectory dir;
    fs::create_directories("a/b");
    // The link's text counts from a/, where the link lies, so it means a/b/target.dat and not
    // b/target.dat. That file does not exist, hence the kind NewFile.
    fs::create_symlink("b/target.dat", "a/link.dat");
    const OutputTarget t = resolveOutputTarget("a/link.dat");
    EXPECT_EQ(t.kind, OutputTarget::Kind::NewFile);
    EXPECT_EQ(t.path, "a/b/target.dat");
}

// Names that lead to one file in any way are one output.
TEST(OutputTargetTest, SameFileFollowsEveryWayToAFile) {
    ScratchDirectory dir;
    writeText("r.out", "old");
    fs::create_directory("sub");
    fs::create_symlink("r.out", "link.svg");
    fs::create_symlink("../r.out", "sub/up.svg");
    fs::create_symlink("made.dat", "dangling.svg");
    fs::create_hard_link("r.out", "hard.svg");
    fs::create_directory_symlink("sub", "alias");
    // Held open through the loop, because the /dev/fd case needs a live descriptor of r.out.
    const int fd = ::open("r.out", O_WRONLY);
    ASSERT_GE(fd, 0);
    struct Case {
        std::string first, second;
        bool same;
    };
    // hard.svg shares no path with r.out, so only the file's identity can match them. new.svg does
    // not exist and has no identity, so there the directory and the name must decide, also through
    // alias.
    const Case cases[] = {
        {"r.out", "./r.out", true},
        {"r.out", "link.svg", true},
        {"r.out", "sub/up.svg", true},
        {"r.out", "hard.svg", true},
        {"r.out", dir.path().string() + "/r.out", true},
        {"r.out", "/dev/fd/" + std::to_string(fd), true},
        {"new.svg", "./sub/../new.svg", true},
        {"sub/new.svg", "alias/new.svg", true},
        {"made.dat", "dangling.svg", true},
        {"r.out", "new.svg", false},
        {"new.svg", "sub/new.svg", false},
        {"/dev/null", "/dev/zero", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameFile(resolveOutputTarget(c.first), resolveOutputTarget(c.second)), c.same)
            << c.first << " and " << c.second;
    ::close(fd);
}

} // namespace
} // namespace zregion
