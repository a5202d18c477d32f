#include "data/InPlaceRewrite.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zregion {

namespace {

bool fitsSizeLimit(std::size_t size) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
    return size <= limit.rlim_cur;
}

// Reserved blocks beyond the end leave the file's size and text as they
// are. A file system that cannot reserve still overwrites blocks the file
// already holds, so a text no longer than the old one may go ahead there.
bool reserveRoom(int fd, std::size_t size) {
    if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0) return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
    struct stat info {};
    return ::fstat(fd, &info) == 0 && off_t(size) <= info.st_size;
}

bool writeFromStart(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::pwrite(fd, text.data() + done, text.size() - done, off_t(done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += std::size_t(written);
    }
    return true;
}

} // namespace

bool rewriteInPlace(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = fitsSizeLimit(text.size()) && reserveRoom(fd, text.size()) && writeFromStart(fd, text) &&
                         ::ftruncate(fd, off_t(text.size())) == 0;
    return ::close(fd) == 0 && written;
}

} // namespace zregion
