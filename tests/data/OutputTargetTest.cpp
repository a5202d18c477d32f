/*
 * Checks how the name of a result file is resolved before writing: to an already open descriptor,
 * to a target opened in place under its own name, or to a new file at the path that links lead to.
 */
#include "data/OutputTarget.h"
#include "data/TrimmedRegion.h"

#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zregion {
namespace {

namespace fs = std::filesystem;
using test::ScratchDirectory;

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
    // x is no number, so the name is not taken for a descriptor and is opened like a device.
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
    fs::create_symlink("b/target.dat", "a/link.dat");
    const OutputTarget t = resolveOutputTarget("a/link.dat");
    EXPECT_EQ(t.kind, OutputTarget::Kind::NewFile);
    // The link's text b/target.dat is joined to the link's own directory a, not to the working
    // directory; the target does not have to exist yet.
    EXPECT_EQ(t.path, "a/b/target.dat");
}

} // namespace
} // namespace zregion
