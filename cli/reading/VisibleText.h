#pragma once

#include <string>
#include <string_view>

namespace zregion::cli {

// The bytes as a terminal may show them: printable ASCII and well-formed
// UTF-8 stay, control bytes, C1 controls, stray bytes and byte order marks
// become \xNN escapes, so that file contents quoted in a message can neither
// move the cursor nor cut the message short.
std::string visibleText(std::string_view bytes);

// The text in double quotes, visible and cut after `shown` bytes.
std::string quotedText(std::string_view bytes, std::size_t shown = 40);

} // namespace zregion::cli
