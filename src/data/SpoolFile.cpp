/*
 * Text written to the stream collects in blocks of 1 MiB that go to a temporary file without a
 * name, made when the stream is first asked for. Moving the text out finishes the stream, copies
 * the file to the output block by block and then empties it for reuse. A descriptor below zero
 * means that no file exists yet, and clearing or moving then does nothing.
 */
#include "data/SpoolFile.h"

#include "data/WholeWrite.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace zregion {
namespace {

constexpr std::size_t spoolBlock = std::size_t(1) << 20;

std::string temporaryDirectory() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? std::string(dir) : std::string("/tmp");
}

[[noreturn]] void spoolFailure(const std::string& what, int error) {
    throw std::runtime_error("the text held aside in " + temporaryDirectory() + " " + what + ": " +
                                 std::strerror(error));
}

// A file system without unnamed files gets a named one, unlinked at once.
int openSpoolFile(const std::string& dir) {
#ifdef O_TMPFILE
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Only these errors lead to the named file; any other goes back to the caller, with errno
    // still telling the reason.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != ENOENT)) return fd;
#endif
    std::string name = dir + "/.zregion-spool.XXXXXX";
    std::vector<char> path(name.begin(), name.end());
    // mkostemp replaces the X characters in place, so it needs a writable, terminated copy.
    path.push_back('\0');
    const int named = ::mkostemp(path.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(path.data());
    return named;
}

} // namespace

SpoolFile::~SpoolFile() {
    stream_.reset();
    if (fd_ >= 0) ::close(fd_);
}

void SpoolFile::open() {
    fd_ = openSpoolFile(temporaryDirectory());
    if (fd_ < 0) spoolFailure("could not be made", errno);
    restartStream();
}

bool SpoolFile::writeAll(const char* data, std::size_t size) {
    const int error = writeWhole(fd_, data, size, ENOSPC);
    // The stream learns only that the write failed; the reason is kept here for moveTo to report.
    if (error != 0) error_ = error;
    return error == 0;
}

void SpoolFile::restartStream() {
    stream_ = std::make_unique<BlockStream>([this](const char* data, std::size_t size) { return writeAll(data, size); },
                                            spoolBlock);
}

// clear and moveTo replace the stream object, so a reference obtained before them must not be used
// afterwards.
std::ostream& SpoolFile::stream() {
    if (fd_ < 0) open();
    return *stream_;
}

void SpoolFile::clear() {
    if (fd_ < 0) return;
    // The block not yet written is dropped with the stream.
    restartStream();
    // ftruncate leaves the file offset where it was; without the seek, the next text would follow
    // a gap of zeros.
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) spoolFailure("could not be emptied", errno);
    error_ = 0;
}

void SpoolFile::moveTo(std::ostream& os) {
    if (fd_ < 0) return;
    if (!stream_->finish()) spoolFailure("could not be written", error_ ? error_ : EIO);
    // Blocks are written one after another and pread leaves the offset alone, so it marks the end
    // of the text.
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    std::vector<char> buffer(spoolBlock);
    for (off_t at = 0; at < end;) {
        const ssize_t got = ::pread(fd_, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) spoolFailure("could not be read back", got < 0 ? errno : EIO);
        os.write(buffer.data(), got);
        // A file system that cannot free part of a file keeps it until the end.
        ::fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, at, got);
        at += got;
    }
    clear();
}

} // namespace zregion
