/*
 * Converts through std::to_chars, which ignores the locale, so 0.5 gives "0.5" whatever decimal
 * separator is set.
 */
#include "wording/NumberText.h"

#include <charconv>

namespace zregion {

std::string shortestText(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

} // namespace zregion
