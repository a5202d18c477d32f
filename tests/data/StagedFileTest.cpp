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
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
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

// rfind from position 0 can match only at the start of the name, so this finds names with a
// leading point; the tests take one as a temporary file left behind.
bool hasHiddenFile(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind('.', 0) == 0) return true;
    return false;
}

// symlink_status does not follow links, so a link replaced by a regular file is noticed.
fs::file_type typeOf(const fs::path& p) { return fs::symlink_status(p).type(); }

struct TargetCase {
    const char* name;
    // Prepares what "Trimmed_region.dat" is before the write; false: cannot here.
    bool (*prepare)();
    fs::file_type typeAfter;
    // Where the text must arrive (empty: nowhere to look, as for a device).
    const char* textAt;
    // perms::none means that the mode is not checked.
    fs::perms permsAfter;
};

const TargetCase targetCases[] = {
    {"no file yet", [] { return true; }, fs::file_type::regular, "Trimmed_region.dat", fs::perms::none},
    {"read-only file keeps its mode",
     [] {
         writeText("Trimmed_region.dat", "old");
         // Replacing a file needs write permission on its directory, not on the file itself, so
         // mode 0444 does not prevent it; the new file must carry the old mode.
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

// How the host set SIGXFSZ up before it called the library.
struct SignalCase {
    const char* name;
    bool ignored;
    bool blocked;
    bool pending;
};

bool fileSizeSignalBlocked() {
    sigset_t mask;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, SIGXFSZ) == 1;
}

bool fileSizeSignalPending() {
    sigset_t pending;
    ::sigpending(&pending);
    return sigismember(&pending, SIGXFSZ) == 1;
}

// In a child, so the limit and the signal's state stay there: past the
// limit the write fails without killing the host, the previous result
// survives complete, and the host's mask and pending signals are as before.
// Exit codes: 0 fine, 1 the mask changed, 2 the pending state changed.
TEST(ResultFileTest, FileSizeLimitLeavesThePreviousResultAndTheHostAlive) {
    const SignalCase cases[] = {
        {"signal ignored", true, false, false},
        {"default action", false, false, false},
        {"blocked by the host", false, true, false},
        {"blocked and already pending", false, true, true},
    };
    const std::string previous = stagedTextOf(stagedRegionOfFacets(3));
    for (const SignalCase& c : cases) {
        ScratchDirectory dir;
        writeText("Trimmed_region.dat", previous);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, c.ignored ? SIG_IGN : SIG_DFL);
            sigset_t mask;
            sigemptyset(&mask);
            if (c.blocked) sigaddset(&mask, SIGXFSZ);
            ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
            if (c.pending) ::raise(SIGXFSZ);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            stagedRegionOfFacets(5000).write();
            if (fileSizeSignalBlocked() != c.blocked) ::_exit(1);
            if (fileSizeSignalPending() != c.pending) ::_exit(2);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": status " << status;
        EXPECT_EQ(readText("Trimmed_region.dat"), previous) << c.name;
        EXPECT_FALSE(hasHiddenFile(dir.path())) << c.name;
    }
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

// Where only Trimmed_region.dat may be written: its directory takes no new
// file from the child that writes. As root, the child becomes nobody, who owns the file.
class InPlaceDirectory {
public:
    explicit InPlaceDirectory(bool smallDisk) {
        ::chmod(dir_.path().c_str(), 0755);
        fs::create_directory("work");
        if (smallDisk) mounted_ = ::mount("tmpfs", "work", "tmpfs", 0, "size=64k,mode=0755") == 0;
    }
    ~InPlaceDirectory() {
        ::chmod("work", 0755);
        if (mounted_) ::umount("work");
    }
    bool mounted() const { return mounted_; }

    void holdPrevious(const std::string& text) {
        writeText("work/Trimmed_region.dat", text);
        if (::geteuid() == 0)
            ::chown("work/Trimmed_region.dat", nobody, nobody);
        else
            ::chmod("work", 0555);
    }

    // Exit codes: 0 written, 3 the rights could not be dropped, 4 the directory is still writable.
    int writeInChild(const TrimmedRegion& region, rlim_t fileSizeLimit) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir("work") != 0) ::_exit(3);
            if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(3);
            if (::access(".", W_OK) == 0) ::_exit(4);
            if (fileSizeLimit) {
                const rlimit limit{fileSizeLimit, fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            region.write();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    static constexpr uid_t nobody = 65534;
    ScratchDirectory dir_;
    bool mounted_ = false;
};

ino_t inodeOf(const char* path) {
    struct stat info {};
    ::stat(path, &info);
    return info.st_ino;
}

// The file is overwritten where it is, and only with a complete text: past
// the file-size limit or the free space the previous result stays whole.
TEST(ResultFileTest, FileInUnwritableDirectoryIsOverwrittenOnlyWhenTheTextFits) {
    struct Case {
        const char* name;
        std::size_t previousFacets, newFacets;
        rlim_t fileSizeLimit;
        bool smallDisk;
        bool replaced;
    };
    const Case cases[] = {
        {"shorter text than the previous", 40, 10, 0, false, true},
        {"longer text than the previous", 10, 40, 0, false, true},
        {"text past the file-size limit", 3, 5000, 4096, false, false},
        {"text larger than the free space", 3, 5000, 0, true, false},
    };
    int ran = 0;
    for (const Case& c : cases) {
        InPlaceDirectory place(c.smallDisk);
        if (c.smallDisk && !place.mounted()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot mount a small tmpfs here\n";
            continue;
        }
        const std::string previous = stagedTextOf(stagedRegionOfFacets(c.previousFacets));
        place.holdPrevious(previous);
        const ino_t inode = inodeOf("work/Trimmed_region.dat");
        const TrimmedRegion region = stagedRegionOfFacets(c.newFacets);
        ASSERT_EQ(place.writeInChild(region, c.fileSizeLimit), 0) << c.name;
        const std::string after = readText("work/Trimmed_region.dat");
        EXPECT_TRUE(after == (c.replaced ? stagedTextOf(region) : previous))
            << c.name << ": " << after.size() << " bytes, the previous text " << previous.size();
        EXPECT_EQ(inodeOf("work/Trimmed_region.dat"), inode) << c.name;
        EXPECT_FALSE(hasHiddenFile("work")) << c.name;
        ++ran;
    }
    EXPECT_GE(ran, 3);
}

const StagedFile::Naming namings[] = {StagedFile::Naming::UnnamedUntilCommit, StagedFile::Naming::NamedAtFirstWrite};

const char* namingName(StagedFile::Naming naming) {
    return naming == StagedFile::Naming::UnnamedUntilCommit ? "unnamed until commit" : "named at the first write";
}

// What the listener heard: every name, and whether one came after the file had it.
struct NameLog {
    std::vector<std::string> names;
    bool toldLate = false;

    StagedFile::NameListener listener() {
        return [this](const std::string& path) {
            if (!path.empty() && fs::exists(path)) toldLate = true;
            names.push_back(path);
        };
    }
};

// An interrupt handler that removes the names it was told leaves nothing:
// no name exists before the text does, each is told before the file takes
// it, and the last word is that it is gone. An unnamed file for a new target
// is linked under the target's name and needs no hidden name at all.
TEST(StagedFileTest, EveryHiddenNameIsToldBeforeItExistsAndNoneIsLeft) {
    for (const StagedFile::Naming naming : namings) {
        for (const bool existing : {true, false}) {
            const std::string name = std::string(namingName(naming)) + (existing ? ", replacing" : ", new file");
            ScratchDirectory dir;
            if (existing) writeText("out.dat", "old");
            const std::vector<std::string> before = dir.listing();
            NameLog dropped;
            {
                StagedFile staged(resolveOutputTarget("out.dat"), dropped.listener(), naming);
                ASSERT_TRUE(staged.ready()) << name;
                EXPECT_EQ(dir.listing(), before) << name;
                EXPECT_TRUE(staged.writeAll("new", 3)) << name;
            }
            EXPECT_EQ(dir.listing(), before) << name;
            EXPECT_EQ(readText("out.dat"), existing ? "old" : "") << name;
            NameLog committed;
            {
                StagedFile staged(resolveOutputTarget("out.dat"), committed.listener(), naming);
                EXPECT_TRUE(staged.writeAll("new", 3)) << name;
                EXPECT_TRUE(staged.commit()) << name;
                EXPECT_TRUE(staged.temporaryPath().empty()) << name;
            }
            EXPECT_EQ(readText("out.dat"), "new") << name;
            EXPECT_EQ(dir.listing(), std::vector<std::string>{"out.dat"}) << name;
            const bool hiddenNameNeeded = existing || naming == StagedFile::Naming::NamedAtFirstWrite;
            for (const NameLog* log : {&dropped, &committed}) {
                EXPECT_FALSE(log->toldLate) << name;
                if (!log->names.empty()) {
                    EXPECT_EQ(log->names.back(), "") << name;
                }
            }
            EXPECT_EQ(committed.names.empty(), !hiddenNameNeeded) << name;
        }
    }
}

// Names up to the longest a directory holds can be staged, however long
// the hidden name would be with its dots and suffix.
TEST(StagedFileTest, LongestNamesAreStaged) {
    std::string accented;
    for (int i = 0; i < 127; ++i) accented += "\xc3\xa9";
    const std::string names[] = {std::string(247, 'a'), std::string(248, 'b'), std::string(255, 'c'), accented};
    for (const StagedFile::Naming naming : namings) {
        for (const std::string& target : names) {
            ScratchDirectory dir;
            writeText(target, "old");
            StagedFile staged(resolveOutputTarget(target), {}, naming);
            const std::string name = std::string(namingName(naming)) + ", " + std::to_string(target.size()) + " bytes";
            EXPECT_TRUE(staged.writeAll("new", 3)) << name << ": " << std::strerror(staged.error());
            EXPECT_TRUE(staged.commit()) << name << ": " << std::strerror(staged.error());
            EXPECT_EQ(readText(target), "new") << name;
            EXPECT_EQ(dir.listing(), std::vector<std::string>{target}) << name;
        }
    }
}

TEST(StagedFileTest, MissingDirectoryFailsWithItsReason) {
    for (const StagedFile::Naming naming : namings) {
        ScratchDirectory dir;
        StagedFile staged(resolveOutputTarget("no/such/out.dat"), {}, naming);
        EXPECT_FALSE(staged.ready()) << namingName(naming);
        EXPECT_EQ(staged.error(), ENOENT) << namingName(naming);
        EXPECT_FALSE(staged.writeAll("new", 3)) << namingName(naming);
        EXPECT_FALSE(staged.commit()) << namingName(naming);
    }
}

// Before commit the staged text can be read back, rewritten in place, cut
// and lengthened, and writing goes on at its new end, in either naming; the
// target sees only the committed result.
TEST(StagedFileTest, TextIsRewrittenInPlaceBeforeCommit) {
    for (const StagedFile::Naming naming : namings) {
        SCOPED_TRACE(namingName(naming));
        ScratchDirectory dir;
        writeText("out.dat", "old");
        StagedFile staged(resolveOutputTarget("out.dat"), {}, naming);
        std::uint64_t size = 1;
        ASSERT_TRUE(staged.size(size));
        EXPECT_EQ(size, 0u);
        ASSERT_TRUE(staged.writeAll("0123456789", 10));
        ASSERT_TRUE(staged.writeAt(2, "ab", 2));
        char back[4] = {};
        ASSERT_TRUE(staged.readAt(1, back, 4));
        EXPECT_EQ(std::string(back, 4), "1ab4");
        ASSERT_TRUE(staged.resize(6));
        ASSERT_TRUE(staged.writeAll("XY", 2));
        ASSERT_TRUE(staged.resize(10));
        ASSERT_TRUE(staged.size(size));
        EXPECT_EQ(size, 10u);
        ASSERT_TRUE(staged.writeAll("!", 1));
        EXPECT_FALSE(staged.readAt(8, back, 4));
        EXPECT_EQ(readText("out.dat"), "old");
        ASSERT_TRUE(staged.commit());
        EXPECT_EQ(readText("out.dat"), std::string("01ab45XY\0\0!", 11));
    }
}

} // namespace
} // namespace zregion
