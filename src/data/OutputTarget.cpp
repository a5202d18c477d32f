#include "data/OutputTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace zregion {

namespace {

// The kernel's own limit on links in one path.
constexpr int maxLinkHops = 40;

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// substr clamps the length, so a text shorter than the prefix compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "/dev/fd/3", "/proc/self/fd/3" and "/proc/<own pid>/fd/3" name descriptor 3
// of this process; reopening them would truncate or bypass what the shell set up.
int descriptorNamed(const std::string& path) {
    std::string_view rest;
    const std::string ownFds = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
                                    std::string_view("/proc/thread-self/fd/"), std::string_view(ownFds)})
        if (startsWith(path, prefix)) rest = std::string_view(path).substr(prefix.size());
    if (rest.empty()) return -1;
    int fd = -1;
    // The whole rest must be a number: "3" gives 3, "3/x" gives -1. from_chars accepts a minus
    // sign, hence the test for fd < 0.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), fd);
    if (error != std::errc() || end != rest.data() + rest.size() || fd < 0) return -1;
    return fd;
}

// The pseudo file systems hold no files one could create beside a name.
bool pseudoFile(const std::string& path) { return startsWith(path, "/proc/") || startsWith(path, "/sys/"); }

std::string linkText(const std::string& path) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) return {};
        // readlink cuts a long text silently and adds no terminator, so a completely filled buffer
        // may hold only part of the link and is doubled for another try.
        if (std::size_t(length) < buffer.size()) return std::string(buffer.data(), std::size_t(length));
        buffer.resize(buffer.size() * 2);
    }
}

OutputTarget existing(const std::string& path, const struct stat& info) {
    OutputTarget target;
    target.kind = S_ISREG(info.st_mode) && !pseudoFile(path) ? OutputTarget::Kind::RegularFile
                                                              : OutputTarget::Kind::InPlace;
    target.path = path;
    target.mode = info.st_mode;
    target.owner = info.st_uid;
    target.group = info.st_gid;
    return target;
}

// What identifies the file an output writes into.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    // For a file still to be made: its canonical directory and its name.
    std::string place;
};

std::string canonicalPlace(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(directory.c_str(), nullptr), &std::free);
    // A directory that cannot be resolved fails when the file is made.
    if (!real) return path;
    return std::string(real.get()) + "/" + path.substr(slash == std::string::npos ? 0 : slash + 1);
}

FileIdentity identityOf(const OutputTarget& target) {
    FileIdentity identity;
    struct stat info {};
    const bool known = target.kind == OutputTarget::Kind::Descriptor ? ::fstat(target.descriptor, &info) == 0
                                                                     : ::stat(target.path.c_str(), &info) == 0;
    if (!known) {
        identity.place = canonicalPlace(target.path);
        return identity;
    }
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    return identity;
}

} // namespace

bool sameFile(const OutputTarget& a, const OutputTarget& b) {
    const FileIdentity x = identityOf(a);
    const FileIdentity y = identityOf(b);
    if (x.exists != y.exists) return false;
    if (!x.exists) return x.place == y.place;
    return x.device == y.device && x.inode == y.inode;
}

OutputTarget resolveOutputTarget(const std::string& name) {
    std::string path = name;
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        // This comes before lstat because descriptor names are links themselves: following one
        // would lead to the file behind it and lose the descriptor.
        if (const int fd = descriptorNamed(path); fd >= 0) return {OutputTarget::Kind::Descriptor, path, fd};
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            const auto kind = pseudoFile(path) ? OutputTarget::Kind::InPlace : OutputTarget::Kind::NewFile;
            return {kind, path};
        }
        if (!S_ISLNK(info.st_mode)) return existing(path, info);
        const std::string link = linkText(path);
        if (link.empty()) return {OutputTarget::Kind::InPlace, name};
        // A relative link counts from the directory holding it: "out/a" linking to "b" becomes
        // "out/b".
        path = link[0] == '/' || path.find('/') == std::string::npos ? link : directoryOf(path) + "/" + link;
    }
    // A loop of links: opening the name reports it.
    return {OutputTarget::Kind::InPlace, name};
}

} // namespace zregion
