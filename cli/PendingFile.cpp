/*
 * Holds output back until commit, in a temporary file or, for "-", in memory. Two members record
 * what is left to clean up: fd_ is non-negative while the file is open, and temporary_ is
 * non-empty while it still has to be removed. The destructor acts on both, so an exception at any
 * step leaves no temporary file behind.
 */
#include "PendingFile.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zregion::cli {
namespace {

// Reads errno, so it has to be called before anything else can change it.
std::string failure(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// mkstemp creates files readable by the owner alone; an output file should
// get the permissions any other new file of the user gets.
void applyUmask(int fd) {
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives mode
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

} // namespace

PendingFile::PendingFile(std::string target) : target_(std::move(target)) {
    if (target_ == "-") return;
    // The temporary file shares the target's directory because rename cannot cross file systems.
    std::string pattern = directoryOf(target_) + "/." + baseName(target_) + ".XXXXXX";
    // mkstemp writes the chosen name into its argument, which must be a writable, terminated
    // buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) throw std::runtime_error(failure("cannot create the output file", target_));
    temporary_ = name.data();
    applyUmask(fd_);
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)),
      pendingText_(std::move(other.pendingText_)), fd_(other.fd_) {
    // The source gives up both, so that only one object closes and unlinks the file.
    other.fd_ = -1;
    other.temporary_.clear();
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void PendingFile::write(const std::string& text) {
    if (fd_ < 0) {
        pendingText_ += text;
        return;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t w = ::write(fd_, text.data() + done, text.size() - done);
        // A signal may interrupt a write before any byte is taken; a partial write just advances
        // done.
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) throw std::runtime_error(failure("cannot write the output file", target_));
        done += std::size_t(w);
    }
}

void PendingFile::commit() {
    if (target_ == "-") {
        std::cout << pendingText_ << std::flush;
        return;
    }
    const int fd = fd_;
    // Cleared before close so that the destructor does not close the descriptor again if close
    // fails. temporary_ stays set until the rename succeeds.
    fd_ = -1;
    if (::close(fd) != 0) throw std::runtime_error(failure("cannot write the output file", target_));
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw std::runtime_error(failure("cannot replace the output file", target_));
    temporary_.clear();
}

} // namespace zregion::cli
