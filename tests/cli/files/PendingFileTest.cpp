/*
 * Drives PendingFile through its life: construction tests the target, write collects text, and
 * commit makes it arrive. The cases cover regular files, links, devices, a FIFO and open
 * descriptors, and check both the text and what kind of object stands at the target afterwards.
 * Destroying an object without commit must leave the old contents and no hidden file, and
 * InterruptCleanup must hold a hidden file's name only while it is in use. Targets are relative
 * names, so each test creates its ScratchDirectory first and the files it prepares land there.
 */
#include "files/PendingFile.h"
#include "files/InterruptCleanup.h"

#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

namespace zregion::cli {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::ScratchDirectory;
using test::writeText;

// The search is recursive because a link may lead into a subdirectory, as keep/real.dat does, and
// a hidden file could be left beside the real file instead of beside the link.
bool hasHiddenFile(const fs::path& dir) {
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().filename().string().rfind('.', 0) == 0) return true;
    return false;
}

// symlink_status does not follow links, so a link that was replaced by a regular file shows up as
// regular.
fs::file_type typeOf(const fs::path& p) { return fs::symlink_status(p).type(); }

// One kind of target and the state expected after a commit. The type is checked at target itself,
// while text and mode are checked at textAt, which for a link is the file it leads to.
struct TargetCase {
    const char* name;
    const char* target;
    std::function<bool()> prepare;  // false: cannot be set up here
    fs::file_type typeAfter;
    const char* textAt;  // where the text must arrive; empty: a device
    int modeAfter;       // -1: not checked
};

const char* const text = "The calculated trimmed region: (0 facets) \n";

// The preparations only run when called, inside the scratch directory of their own case. Making a
// device node usually needs privileges, so that case may report false and be skipped.
std::vector<TargetCase> targetCases() {
    return {
        {"new file", "out.dat", [] { return true; }, fs::file_type::regular, "out.dat", -1},
        {"read-only file keeps mode 0444", "out.dat",
         [] {
             // The old text is written before the mode is set, as an ordinary user could not write
             // to the file once it is 0444.
             writeText("out.dat", "old");
             return ::chmod("out.dat", 0444) == 0;
         },
         fs::file_type::regular, "out.dat", 0444},
        {"file with mode 0600", "out.dat",
         [] {
             writeText("out.dat", "old");
             return ::chmod("out.dat", 0600) == 0;
         },
         fs::file_type::regular, "out.dat", 0600},
        {"link to a file", "link.dat",
         [] {
             fs::create_directory("keep");
             writeText("keep/real.dat", "old");
             fs::create_symlink("keep/real.dat", "link.dat");
             return true;
         },
         fs::file_type::symlink, "keep/real.dat", -1},
        {"absolute link to a file", "link.dat",
         [] {
             writeText("real.dat", "old");
             fs::create_symlink(fs::absolute("real.dat"), "link.dat");
             return true;
         },
         fs::file_type::symlink, "real.dat", -1},
        {"dangling link", "link.dat",
         [] {
             // The link's target does not exist yet. The commit must create made.dat through the
             // link and leave the link in place.
             fs::create_symlink("made.dat", "link.dat");
             return true;
         },
         fs::file_type::symlink, "made.dat", -1},
        {"copy of /dev/null", "null",
         [] { return ::mknod("null", S_IFCHR | 0666, makedev(1, 3)) == 0; }, fs::file_type::character, "", -1},
        {"link to /dev/null", "link.dat",
         [] {
             fs::create_symlink("/dev/null", "link.dat");
             return true;
         },
         fs::file_type::symlink, "", -1},
    };
}

TEST(PendingFileTest, ReplacesFilesAndWritesOtherTargetsInPlace) {
    int ran = 0;
    for (const TargetCase& c : targetCases()) {
        ScratchDirectory dir;
        // errno is read straight after the failed preparation, while it still holds the reason
        // from mknod or chmod.
        if (!c.prepare()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot be set up here (" << std::strerror(errno) << ")\n";
            continue;
        }
        {
            PendingFile file(c.target);
            file.write(text);
            file.commit();
        }
        EXPECT_EQ(typeOf(c.target), c.typeAfter) << c.name;
        if (*c.textAt) {
            EXPECT_EQ(readText(c.textAt), text) << c.name;
        }
        if (c.modeAfter >= 0) {
            // fs::status follows links and permissions() yields the mode bits, so 0444 is compared
            // as the integer 292.
            EXPECT_EQ(int(fs::status(c.textAt).permissions()), c.modeAfter) << c.name;
        }
        EXPECT_FALSE(hasHiddenFile(dir.path())) << c.name;
        ++ran;
    }
    // There are eight cases and one of them may be skipped, hence at least seven. A change to the
    // table needs a change here.
    EXPECT_GE(ran, 7);
}

// Outputs are tested before the computation but leave no name in the
// directory then. Where the hidden file is named at the first write, the
// interrupt handlers know its name for as long as it exists.
TEST(PendingFileTest, UncommittedOutputsLeaveTargetsAndNoHiddenFile) {
    for (const StagedFile::Naming naming : {StagedFile::Naming::UnnamedUntilCommit, StagedFile::Naming::NamedAtFirstWrite}) {
        const bool named = naming == StagedFile::Naming::NamedAtFirstWrite;
        const char* const name = named ? "named at the first write" : "unnamed until commit";
        ScratchDirectory dir;
        writeText("out.dat", "old");
        fs::create_symlink("out.dat", "link.dat");
        const std::vector<std::string> before{"link.dat", "out.dat"};
        std::string hidden;
        {
            // Two pending outputs lead to the same file, one directly and one through a link, and
            // neither may touch it or the link without a commit.
            PendingFile direct("out.dat", naming);
            PendingFile linked("link.dat", naming);
            EXPECT_EQ(dir.listing(), before) << name;
            direct.write("new");
            linked.write("new");
            // The path is copied out because it is needed again after both objects are gone. For a
            // file that is unnamed until commit it is empty.
            hidden = direct.temporaryPath();
            EXPECT_EQ(hidden.empty(), !named) << name;
            if (named) {
                EXPECT_TRUE(fs::exists(hidden)) << name;
                EXPECT_TRUE(InterruptCleanup::holds(hidden)) << name << ": " << hidden;
                // The link and its file share a directory here, so the hidden files of both must
                // as well.
                EXPECT_EQ(fs::path(linked.temporaryPath()).parent_path(), fs::path(hidden).parent_path()) << name;
            } else {
                EXPECT_EQ(dir.listing(), before) << name;
            }
        }
        // Destruction has to withdraw the name from the interrupt cleanup too, not just remove the
        // file.
        if (named) {
            EXPECT_FALSE(InterruptCleanup::holds(hidden)) << name;
        }
        EXPECT_EQ(readText("out.dat"), "old") << name;
        EXPECT_EQ(dir.listing(), before) << name;
    }
}

// A FIFO is opened at commit only, where the tool then waits for its reader.
TEST(PendingFileTest, FifoGetsTheTextAtCommit) {
    ScratchDirectory dir;
    ASSERT_EQ(::mkfifo("pipe", 0644), 0);
    PendingFile file("pipe");
    // At 1 MiB the text is far larger than a pipe's usual 64 KiB buffer, so the commit can only
    // finish while someone reads.
    const std::string big(1 << 20, 'x');
    file.write(big);
    std::string received;
    // The reader needs its own thread and must start before commit, which blocks until the FIFO
    // has a reader. The received text is examined only after join, when the thread no longer
    // writes to it.
    std::thread reader([&] { received = readText("pipe"); });
    file.commit();
    reader.join();
    EXPECT_EQ(received, big);
    EXPECT_EQ(typeOf("pipe"), fs::file_type::fifo);
}

// /dev/stdout and /dev/fd/N are the descriptors themselves: a file the shell
// opened for them keeps its inode and gets the text, an appended file is appended to.
TEST(PendingFileTest, NamesOfDescriptorsWriteIntoTheDescriptor) {
    ScratchDirectory dir;
    writeText("log.txt", "before\n");
    // With O_APPEND the kernel puts each write at the end of the file, so "before" must survive in
    // front of the new text.
    const int fd = ::open("log.txt", O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    struct stat before {};
    ::stat("log.txt", &before);
    {
        PendingFile file("/dev/fd/" + std::to_string(fd));
        file.write("after\n");
        file.commit();
    }
    ::close(fd);
    struct stat st {};
    ::stat("log.txt", &st);
    // An unchanged inode shows that the text went into the open file; replacing the file by a
    // rename would have given the name another inode.
    EXPECT_EQ(st.st_ino, before.st_ino);
    EXPECT_EQ(readText("log.txt"), "before\nafter\n");
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"log.txt"});
}

TEST(PendingFileTest, UnwritableTargetsFailBeforeAnyText) {
    ScratchDirectory dir;
    fs::create_directory("adir");
    // Opened before the table is built because its number becomes part of a target name. The
    // descriptor is valid but cannot be written to.
    const int readOnly = ::open("/dev/null", O_RDONLY);
    struct Case {
        const char* name;
        std::string target;
        const char* messageHas;
    };
    const Case cases[] = {
        {"missing directory", "no/such/out.dat", "cannot create the output file \"no/such/out.dat\": No such file"},
        {"directory", "adir", "Is a directory"},
        {"descriptor open for reading", "/dev/fd/" + std::to_string(readOnly), "cannot write the output file"},
        {"closed descriptor", "/dev/fd/999", "Bad file descriptor"},
    };
    for (const Case& c : cases) {
        try {
            // The constructor alone must throw; no write or commit follows. An exception of a type
            // not derived from std::runtime_error would escape the handler and fail the test.
            PendingFile file(c.target);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.messageHas), std::string::npos) << c.name << ": " << e.what();
        }
    }
    ::close(readOnly);
    // The failed attempts must not have created anything, not even the missing directory "no".
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"adir"});
}

} // namespace
} // namespace zregion::cli
