#pragma once

#include <string>

namespace zregion {

// Overwrites an existing regular file in place (its directory takes no new
// file beside it), but only once the whole new text is at hand, fits the
// file-size limit and has its room on disk reserved: a write that could
// fail part way must not have destroyed the previous text first. Returns
// false, with the file as it was, when any of that cannot be had.
bool rewriteInPlace(const std::string& path, const std::string& text);

} // namespace zregion
