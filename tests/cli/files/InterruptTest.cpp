#include "cli/ToolHarness.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace zregion::test {
namespace {

namespace fs = std::filesystem;

bool hasHiddenFile(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind('.', 0) == 0) return true;
    return false;
}

struct Launch {
    std::vector<std::string> arguments;
    int standardOutput = -1;    // -1: /dev/null
    rlim_t fileSizeLimit = 0;   // 0: none
    bool ignoreHangUp = false;  // as nohup starts a program
};

// Starts the tool with stderr in "err.txt" beside the data.
pid_t startTool(const Launch& launch) {
    std::vector<std::string> argv{ZREGION_TOOL_PATH};
    argv.insert(argv.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) ::signal(s, SIG_DFL);
    if (launch.ignoreHangUp) ::signal(SIGHUP, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // SIGQUIT would leave a core file beside the outputs.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (launch.fileSizeLimit) {
        const rlimit limit{launch.fileSizeLimit, launch.fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::dup2(::open("/dev/null", O_RDONLY), 0);
    ::dup2(launch.standardOutput >= 0 ? launch.standardOutput : ::open("/dev/null", O_WRONLY), 1);
    ::dup2(::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    ::execv(raw[0], raw.data());
    ::_exit(127);
}

// How the process ended: the exit code, or 128 + the signal that ended it.
int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The reading end of the FIFO "pipe", opened before the tool opens it for
// writing, and made so small that the region's text fills it.
class FifoReader {
public:
    FifoReader() : fd_(::open("pipe", O_RDONLY | O_NONBLOCK)) { ::fcntl(fd_, F_SETPIPE_SZ, 4096); }
    ~FifoReader() { ::close(fd_); }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // Once the pipe is full the tool has computed everything and waits in the
    // middle of writing the region, the picture not yet in place.
    bool waitUntilFull() const {
        const int capacity = ::fcntl(fd_, F_GETPIPE_SZ);
        for (int i = 0; i < 2000; ++i) {
            int held = 0;
            if (::ioctl(fd_, FIONREAD, &held) == 0 && capacity > 0 && held >= capacity) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string readAll() const {
        ::fcntl(fd_, F_SETFL, 0);
        std::string text;
        char block[4096];
        for (ssize_t got; (got = ::read(fd_, block, sizeof block)) > 0;) text.append(block, std::size_t(got));
        return text;
    }

private:
    int fd_;
};

class InterruptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Large enough that the region's text does not fit the FIFO's buffer.
        writeFile("cloud.dat", gaussianCloud(0.5, 3, 40, 7).text);
        writeFile("pic.svg", "old picture");
        writeFile("out.dat", "old result");
        ASSERT_EQ(::mkfifo("pipe", 0644), 0);
    }
    // What an interrupted run must leave: the old outputs and nothing else.
    void expectOldOutputs(const std::string& name) {
        EXPECT_EQ(readFile("pic.svg"), "old picture") << name;
        EXPECT_EQ(readFile("out.dat"), "old result") << name;
        EXPECT_FALSE(hasHiddenFile(dir.path())) << name;
    }
    ScratchDirectory dir;
};

// The region goes to a FIFO that nobody empties, so the run stops at its end
// with the picture written but not in place, until the signal comes. The
// handled signals end the run as they would have; the others, even SIGKILL,
// find no named file to leave behind.
TEST_F(InterruptTest, SignalsLeaveTheOldOutputsAndNothingBeside) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGKILL}) {
        const FifoReader reader;
        const pid_t pid = startTool({{"-o", "pipe", "--svg", "pic.svg", "cloud.dat"}});
        ASSERT_TRUE(reader.waitUntilFull()) << strsignal(sig) << "\n" << readFile("err.txt");
        ::kill(pid, sig);
        EXPECT_EQ(waitFor(pid), 128 + sig) << strsignal(sig) << "\n" << readFile("err.txt");
        expectOldOutputs(strsignal(sig));
    }
}

TEST_F(InterruptTest, BrokenPipeRemovesTheHiddenFiles) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const pid_t pid = startTool({{"-o", "-", "--svg", "pic.svg", "cloud.dat"}, ends[1]});
    ::close(ends[1]);
    EXPECT_EQ(waitFor(pid), 128 + SIGPIPE) << readFile("err.txt");
    expectOldOutputs("broken pipe");
}

TEST_F(InterruptTest, FileSizeLimitIsReportedAndLeavesTheOldOutput) {
    const pid_t pid = startTool({{"-o", "out.dat", "--svg", "pic.svg", "cloud.dat"}, -1, 200});
    EXPECT_EQ(waitFor(pid), 2);
    EXPECT_NE(readFile("err.txt").find("cannot write the output file \"out.dat\": File too large"), std::string::npos)
        << readFile("err.txt");
    expectOldOutputs("file-size limit");
}

// nohup's ignored hang-up stays ignored: the run goes on and writes its result.
TEST_F(InterruptTest, IgnoredHangUpStaysIgnored) {
    const FifoReader reader;
    Launch launch{{"-o", "pipe", "--svg", "pic.svg", "cloud.dat"}};
    launch.ignoreHangUp = true;
    const pid_t pid = startTool(launch);
    ASSERT_TRUE(reader.waitUntilFull()) << readFile("err.txt");
    ::kill(pid, SIGHUP);
    const std::string region = reader.readAll();
    EXPECT_EQ(waitFor(pid), 0) << readFile("err.txt");
    EXPECT_EQ(region.rfind("The calculated trimmed region: (", 0), 0u) << region.substr(0, 100);
    EXPECT_NE(readFile("pic.svg"), "old picture");
    EXPECT_FALSE(hasHiddenFile(dir.path()));
}

} // namespace
} // namespace zregion::test
