#pragma once

#include <string>

namespace zregion {

// The shortest decimal text that reads back as the same double.
std::string shortestText(double value);

} // namespace zregion
