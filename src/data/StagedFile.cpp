#include "data/StagedFile.h"

#include "data/WholeWrite.h"

#include "data/HiddenName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zregion {

namespace {

// Reads or writes all of size bytes at offset, one call after another as the
// file takes them; the error, or 0.
template <class Transfer, class Bytes>
int wholeAt(Transfer transfer, int fd, std::uint64_t offset, Bytes* data, std::size_t size) {
    while (size > 0) {
        const ssize_t done = transfer(fd, data, size, off_t(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return done < 0 ? errno : EIO;
        data += done;
        size -= std::size_t(done);
        offset += std::uint64_t(done);
    }
    return 0;
}

// Tries before giving up on random names that all exist already.
constexpr int nameAttempts = 100;

// A new output gets the permissions any other new file of the user gets.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A replaced file keeps its permissions and, where the process may give it
// away (as root), its owner; the owner goes first because chown clears set-id bits.
void applyPermissions(int fd, const OutputTarget& target) {
    if (target.kind != OutputTarget::Kind::RegularFile) {
        ::fchmod(fd, newFileMode());
        return;
    }
    if (::fchown(fd, target.owner, target.group) != 0) {
        // Keeping the group alone may still be allowed.
        [[maybe_unused]] const int ignored = ::fchown(fd, uid_t(-1), target.group);
    }
    ::fchmod(fd, target.mode & 07777);
}

std::string directoryOrDot(const std::string& path) {
    const std::string directory = directoryPart(path);
    return directory.empty() ? "." : directory;
}

std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The kernel or the file system lacks unnamed files: the hidden file is named instead.
bool noUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

} // namespace

StagedFile::StagedFile(const OutputTarget& target, NameListener listener, Naming naming)
    : target_(target.path), listener_(std::move(listener)), replaced_(target) {
    if (naming == Naming::UnnamedUntilCommit && openUnnamed()) return;
    if (error_ != 0) return;
    // The named file waits for the first write; whether the directory takes it is known now.
    if (::faccessat(AT_FDCWD, directoryOrDot(target_).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        error_ = errno;
        return;
    }
    ready_ = true;
}

// Linking the unnamed file at commit goes through its /proc entry, so
// without /proc the named way is taken.
bool StagedFile::openUnnamed() {
    const int fd = ::open(directoryOrDot(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (!noUnnamedFiles(errno)) error_ = errno;
        return false;
    }
    if (::access(descriptorPath(fd).c_str(), F_OK) != 0) {
        ::close(fd);
        return false;
    }
    applyPermissions(fd, replaced_);
    fd_ = fd;
    unnamed_ = true;
    ready_ = true;
    return true;
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)),
      listener_(std::move(other.listener_)), replaced_(std::move(other.replaced_)), fd_(other.fd_),
      error_(other.error_), ready_(other.ready_), unnamed_(other.unnamed_) {
    other.fd_ = -1;
    other.temporary_.clear();
    other.listener_ = nullptr;
    other.ready_ = false;
}

StagedFile::~StagedFile() { discard(); }

void StagedFile::setName(const std::string& name) {
    temporary_ = name;
    if (listener_) listener_(name);
}

bool StagedFile::fail(int error) {
    error_ = error;
    discard();
    return false;
}

void StagedFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ready_ = false;
    if (temporary_.empty()) return;
    ::unlink(temporary_.c_str());
    setName({});
}

// The listener hears each name before the file exists under it.
bool StagedFile::createNamed() {
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        setName(hiddenName(target_));
        const int fd = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            fd_ = fd;
            applyPermissions(fd_, replaced_);
            return true;
        }
        if (errno != EEXIST) break;
    }
    const int error = errno;
    setName({});
    return fail(error);
}

// A failed change leaves the file for the caller to give up, as a failed write does.
bool StagedFile::refused(int error) {
    error_ = error;
    return false;
}

bool StagedFile::openedForWriting() { return ready_ && (fd_ >= 0 || createNamed()); }

bool StagedFile::writeAll(const char* data, std::size_t size) {
    if (!openedForWriting()) return false;
    const int error = writeWhole(fd_, data, size, EIO);
    if (error != 0) error_ = error;
    return error == 0;
}

bool StagedFile::size(std::uint64_t& bytes) {
    if (!openedForWriting()) return false;
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    if (end < 0) return refused(errno);
    bytes = std::uint64_t(end);
    return true;
}

bool StagedFile::writeAt(std::uint64_t offset, const char* data, std::size_t size) {
    if (!openedForWriting()) return false;
    const int error = wholeAt(::pwrite, fd_, offset, data, size);
    return error == 0 || refused(error);
}

bool StagedFile::readAt(std::uint64_t offset, char* data, std::size_t size) {
    if (!openedForWriting()) return false;
    const int error = wholeAt(::pread, fd_, offset, data, size);
    return error == 0 || refused(error);
}

bool StagedFile::resize(std::uint64_t bytes) {
    if (!openedForWriting()) return false;
    if (::ftruncate(fd_, off_t(bytes)) != 0 || ::lseek(fd_, off_t(bytes), SEEK_SET) < 0) return refused(errno);
    return true;
}

bool StagedFile::linkUnder(const std::string& name) {
    return ::linkat(AT_FDCWD, descriptorPath(fd_).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// A new target gets the file's first name directly; one that exists (or
// came to exist since) is replaced through a hidden name, as a named file is.
bool StagedFile::linkUnnamed() {
    if (replaced_.kind == OutputTarget::Kind::NewFile) {
        if (linkUnder(target_)) return true;
        if (errno != EEXIST) return fail(errno);
    }
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        setName(hiddenName(target_));
        if (linkUnder(temporary_)) return true;
        if (errno != EEXIST) break;
    }
    const int error = errno;
    setName({});
    return fail(error);
}

bool StagedFile::replaceTarget() {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(errno);
    setName({});
    return true;
}

bool StagedFile::commit() {
    if (!ready_ || (fd_ < 0 && !createNamed())) return false;
    if (unnamed_ && !linkUnnamed()) return false;
    const int fd = fd_;
    fd_ = -1;
    ready_ = false;
    if (::close(fd) != 0) {
        const int error = errno;
        // A new target linked directly holds text that may be incomplete.
        if (temporary_.empty()) ::unlink(target_.c_str());
        return fail(error);
    }
    return temporary_.empty() || replaceTarget();
}

} // namespace zregion
