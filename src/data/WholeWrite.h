#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace zregion {

// Writes all size bytes to fd, again after a signal or a short write;
// returns 0, or the errno of the failure (a write of nothing: shortError).
inline int writeWhole(int fd, const char* data, std::size_t size, int shortError) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? errno : shortError;
        data += written;
        size -= std::size_t(written);
    }
    return 0;
}

} // namespace zregion
