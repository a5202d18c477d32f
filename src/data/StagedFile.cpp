#include "data/StagedFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace zregion {

namespace {

std::string hiddenPattern(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return directory + "." + base + ".XXXXXX";
}

// mkstemp creates files readable by the owner alone; a new output gets the
// permissions any other new file of the user gets.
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

} // namespace

StagedFile::StagedFile(const OutputTarget& target) : target_(target.path) {
    const std::string pattern = hiddenPattern(target_);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    temporary_ = name.data();
    applyPermissions(fd_, target);
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)), fd_(other.fd_),
      error_(other.error_) {
    other.fd_ = -1;
    other.temporary_.clear();
}

StagedFile::~StagedFile() { discard(); }

void StagedFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool StagedFile::writeAll(const char* data, std::size_t size) {
    if (fd_ < 0) return false;
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error_ = written < 0 ? errno : EIO;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

bool StagedFile::commit() {
    if (fd_ < 0) return false;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

} // namespace zregion
