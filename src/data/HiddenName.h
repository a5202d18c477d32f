#pragma once

#include <string>

namespace zregion {

// A hidden name beside path, ".NAME.XXXXXX" in the same directory with a
// fresh random suffix each call. A long NAME is shortened (never inside a
// UTF-8 character) so the hidden name still fits the file system's limit on
// one name, and any name that may be written may be staged.
std::string hiddenName(const std::string& path);

// The directory part of path with its trailing '/', or "" for a bare name.
std::string directoryPart(const std::string& path);

} // namespace zregion
