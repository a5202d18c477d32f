#include "data/StagedFile.h"
#include "data/TrimmedRegion.h"

#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

namespace zregion {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::ScratchDirectory;
using test::writeText;

// A region whose text is about 60 bytes per facet.
TrimmedRegion stagedRegionOfFacets(std::size_t facetCount) {
    TrimmedRegion region;
    region.centre = Point(3);
    for (std::size_t i = 0; i < facetCount; ++i) {
        Facet f(3);
        ExtremePoint e(3);
        e.coords = {float(i) + 0.125f, -1.5f, 1e-3f * float(i)};
        f.vertices.push_back(e);
        f.vertices.push_back(e);
        region.facets.push_back(f);
    }
    return region;
}

std::string stagedTextOf(const TrimmedRegion& region) {
    std::ostringstream os;
    region.writeTo(os);
    return os.str();
}

bool hasHiddenFile(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind('.', 0) == 0) return true;
    return false;
}

fs::file_type typeOf(const fs::path& p) { return fs::symlink_status(p).type(); }

struct TargetCase {
    const char* name;
    // Prepares what "Trimmed_region.dat" is before the write; false: cannot here.
    bool (*prepare)();
    fs::file_type typeAfter;
    // Where the text must arrive (empty: nowhere to look, as for a device).
    const char* textAt;
    fs::perms permsAfter;
};

const TargetCase targetCases[] = {
    {"no file yet", [] { return true; }, fs::file_type::regular, "Trimmed_region.dat", fs::perms::none},
    {"read-only file keeps its mode",
     [] {
         writeText("Trimmed_region.dat", "old");
         return ::chmod("Trimmed_region.dat", 0444) == 0;
     },
     fs::file_type::regular, "Trimmed_region.dat", fs::perms(0444)},
    {"file with mode 0640",
     [] {
         writeText("Trimmed_region.dat", "old");
         return ::chmod("Trimmed_region.dat", 0640) == 0;
     },
     fs::file_type::regular, "Trimmed_region.dat", fs::perms(0640)},
    {"link to a file in another directory",
     [] {
         fs::create_directory("results");
         writeText("results/latest.dat", "old");
         fs::create_symlink("results/latest.dat", "Trimmed_region.dat");
         return true;
     },
     fs::file_type::symlink, "results/latest.dat", fs::perms::none},
    {"chain of two links",
     [] {
         writeText("real.dat", "old");
         fs::create_symlink("real.dat", "middle.dat");
         fs::create_symlink("middle.dat", "Trimmed_region.dat");
         return true;
     },
     fs::file_type::symlink, "real.dat", fs::perms::none},
    {"dangling link creates the file it names",
     [] {
         fs::create_symlink("made.dat", "Trimmed_region.dat");
         return true;
     },
     fs::file_type::symlink, "made.dat", fs::perms::none},
    {"copy of /dev/null",
     [] { return ::mknod("Trimmed_region.dat", S_IFCHR | 0666, makedev(1, 3)) == 0; }, fs::file_type::character,
     "", fs::perms::none},
    {"link to /dev/null",
     [] {
         fs::create_symlink("/dev/null", "Trimmed_region.dat");
         return true;
     },
     fs::file_type::symlink, "", fs::perms::none},
};

TEST(ResultFileTest, ReplacesFilesAndWritesOtherTargetsInPlace) {
    const TrimmedRegion region = stagedRegionOfFacets(50);
    const std::string text = stagedTextOf(region);
    int ran = 0;
    for (const TargetCase& c : targetCases) {
        ScratchDirectory dir;
        if (!c.prepare()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot be prepared here (" << std::strerror(errno) << ")\n";
            continue;
        }
        region.write();
        EXPECT_EQ(typeOf("Trimmed_region.dat"), c.typeAfter) << c.name;
        if (*c.textAt) {
            EXPECT_EQ(readText(c.textAt), text) << c.name;
        }
        if (c.permsAfter != fs::perms::none) {
            EXPECT_EQ(fs::status(c.textAt).permissions(), c.permsAfter) << c.name;
        }
        EXPECT_FALSE(hasHiddenFile(dir.path())) << c.name;
        ++ran;
    }
    EXPECT_GE(ran, 6);
}

TEST(ResultFileTest, FifoGetsTheTextInPlace) {
    ScratchDirectory dir;
    ASSERT_EQ(::mkfifo("Trimmed_region.dat", 0644), 0);
    const TrimmedRegion region = stagedRegionOfFacets(2000);
    std::string received;
    std::thread reader([&] { received = readText("Trimmed_region.dat"); });
    region.write();
    reader.join();
    EXPECT_EQ(received, stagedTextOf(region));
    EXPECT_EQ(typeOf("Trimmed_region.dat"), fs::file_type::fifo);
}

// In a child, so the limit and the ignored signal stay there: past the limit
// a write fails, and the previous result must survive complete.
TEST(ResultFileTest, FileSizeLimitLeavesThePreviousResult) {
    ScratchDirectory dir;
    const std::string previous = stagedTextOf(stagedRegionOfFacets(3));
    writeText("Trimmed_region.dat", previous);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        stagedRegionOfFacets(5000).write();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(readText("Trimmed_region.dat"), previous);
    EXPECT_FALSE(hasHiddenFile(dir.path()));
}

// A 64 KiB file system that the result does not fit in.
TEST(ResultFileTest, FullDiskLeavesThePreviousResult) {
    ScratchDirectory dir;
    fs::create_directory("small");
    if (::mount("tmpfs", "small", "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << "); needs root and mount rights";
    const std::string previous = stagedTextOf(stagedRegionOfFacets(3));
    writeText("small/Trimmed_region.dat", previous);
    fs::current_path("small");
    stagedRegionOfFacets(5000).write();
    const std::string after = readText("Trimmed_region.dat");
    const bool hidden = hasHiddenFile(".");
    // Also the result that fits replaces the previous one.
    const TrimmedRegion fitting = stagedRegionOfFacets(100);
    fitting.write();
    const std::string replaced = readText("Trimmed_region.dat");
    fs::current_path(dir.path());
    ::umount("small");
    EXPECT_EQ(after, previous);
    EXPECT_FALSE(hidden);
    EXPECT_EQ(replaced, stagedTextOf(fitting));
}

TEST(StagedFileTest, UncommittedFileLeavesNothing) {
    ScratchDirectory dir;
    writeText("out.dat", "old");
    {
        StagedFile staged(resolveOutputTarget("out.dat"));
        ASSERT_GE(staged.descriptor(), 0);
        EXPECT_TRUE(staged.writeAll("new", 3));
        EXPECT_TRUE(fs::exists(staged.temporaryPath()));
    }
    EXPECT_EQ(readText("out.dat"), "old");
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"out.dat"});
}

TEST(StagedFileTest, MissingDirectoryFailsWithItsReason) {
    ScratchDirectory dir;
    StagedFile staged(resolveOutputTarget("no/such/out.dat"));
    EXPECT_EQ(staged.descriptor(), -1);
    EXPECT_EQ(staged.error(), ENOENT);
    EXPECT_FALSE(staged.commit());
}

} // namespace
} // namespace zregion
