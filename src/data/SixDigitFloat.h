#pragma once

namespace zregion {

// The longest text writeSixDigits produces: sign, six digits, point, a
// three-character exponent and its sign and letter.
constexpr int sixDigitTextLength = 16;

// Writes value as the C library's "%g" does (six significant digits of the
// exact binary value, ties to even, trailing zeros dropped) and returns the
// end of the text; out needs sixDigitTextLength characters.
char* writeSixDigits(char* out, float value);

} // namespace zregion
