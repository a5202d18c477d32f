#include "data/HiddenName.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdint>

namespace zregion {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t suffixLength = 6;

// Random bytes from the kernel; without them, the clock and the process id
// still make a clash unlikely, and the caller retries a name that exists.
std::uint64_t randomBits() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == sizeof bits) return bits;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (std::uint64_t(now.tv_sec) << 32) ^ std::uint64_t(now.tv_nsec) ^ (std::uint64_t(::getpid()) << 16);
}

std::string randomSuffix() {
    std::uint64_t bits = randomBits();
    std::string suffix;
    for (std::size_t i = 0; i < suffixLength; ++i, bits /= sizeof alphabet - 1)
        suffix += alphabet[bits % (sizeof alphabet - 1)];
    return suffix;
}

// The first bytes of name that leave room for the dots and the suffix; a cut
// before a UTF-8 continuation byte moves back to the start of its character.
std::string shortened(const std::string& name) {
    constexpr std::size_t room = NAME_MAX - suffixLength - 2;
    if (name.size() <= room) return name;
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

} // namespace

std::string directoryPart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string hiddenName(const std::string& path) {
    const std::string directory = directoryPart(path);
    return directory + "." + shortened(path.substr(directory.size())) + "." + randomSuffix();
}

} // namespace zregion
