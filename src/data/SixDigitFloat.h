#pragma once

namespace zregion {

// The room writeSixDigits needs: the text is at most 12 characters
// ("-1.23456e-38"), and it stores eight at a time.
constexpr int sixDigitTextLength = 16;

// Writes value as the C library's "%g" does (six significant digits of the
// exact binary value, ties to even, trailing zeros dropped) and returns the
// end of the text; out needs sixDigitTextLength characters.
char* writeSixDigits(char* out, float value);

} // namespace zregion
