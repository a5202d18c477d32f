#include "data/SixDigitFloat.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>

namespace zregion {

namespace {

using Wide = unsigned __int128;

constexpr std::uint32_t sixDigitFloor = 100000;
constexpr std::uint32_t sixDigitCeiling = 1000000;

constexpr std::array<Wide, 56> powersOfFive = [] {
    std::array<Wide, 56> powers{};
    Wide p = 1;
    for (Wide& q : powers) {
        q = p;
        p *= 5;
    }
    return powers;
}();

// m * 2^e * 10^(5 - e10) rounded to an integer, ties to even, when the
// fraction fits 128 bits; the caller corrects e10 when the result has more
// or fewer than six digits, and takes the standard library's road when it
// does not fit.
struct Scaled {
    bool fits = false;
    std::uint64_t digits = 0;
};

// n / d rounded, ties to even; d is 2^shift when shift is not negative.
Scaled roundedQuotient(Wide n, Wide d, int shift) {
    Wide q, r;
    if (shift >= 0) {
        d = Wide(1) << shift;
        q = n >> shift;
        r = n & (d - 1);
    } else {
        q = n / d;
        r = n - q * d;
    }
    const Wide other = d - r;
    if (r > other || (r == other && (q & 1) != 0)) ++q;
    return {true, std::uint64_t(q)};
}

Scaled scaled(std::uint32_t m, int e, int e10) {
    const int s = 5 - e10;
    if (s >= 56 || -s >= 56) return {};
    // v * 10^s = m * 5^s * 2^(e + s); the power of five is in n or in d.
    const int shift = e + s;
    if (s >= 0) {
        const Wide n = Wide(m) * powersOfFive[std::size_t(s)];
        if (shift >= 0) return shift > 20 ? Scaled{} : roundedQuotient(n << shift, 1, 0);
        return -shift >= 127 ? Scaled{} : roundedQuotient(n, 1, -shift);
    }
    const Wide d = powersOfFive[std::size_t(-s)];
    if (shift >= 0) return shift > 100 ? Scaled{} : roundedQuotient(Wide(m) << shift, d, -1);
    if (-shift >= 127 || (d >> (127 + shift)) != 0) return {};
    return roundedQuotient(Wide(m), d << -shift, -1);
}

char* writeDigits(char* out, const char* digits, int count) {
    for (int i = 0; i < count; ++i) *out++ = digits[i];
    return out;
}

// The fixed notation of %g: value digits * 10^(e10 - 5) with -4 <= e10 < 6.
char* writeFixed(char* out, const char* digits, int used, int e10) {
    if (e10 < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = -1; i > e10; --i) *out++ = '0';
        return writeDigits(out, digits, used);
    }
    const int whole = e10 + 1;
    out = writeDigits(out, digits, whole);
    if (used > whole) {
        *out++ = '.';
        out = writeDigits(out, digits + whole, used - whole);
    }
    return out;
}

char* writeScientific(char* out, const char* digits, int used, int e10) {
    *out++ = digits[0];
    if (used > 1) {
        *out++ = '.';
        out = writeDigits(out, digits + 1, used - 1);
    }
    *out++ = 'e';
    *out++ = e10 < 0 ? '-' : '+';
    const int a = e10 < 0 ? -e10 : e10;
    if (a >= 100) *out++ = char('0' + a / 100);
    *out++ = char('0' + a / 10 % 10);
    *out++ = char('0' + a % 10);
    return out;
}

char* writeSlowly(char* out, float value) {
    return std::to_chars(out, out + sixDigitTextLength, value, std::chars_format::general, 6).ptr;
}

// The six digits of the rounded value and their decimal exponent, or
// fits = false where the exact road does not reach.
Scaled sixDigits(std::uint32_t biased, std::uint32_t fraction, int& e10) {
    const std::uint32_t m = fraction | 0x800000;
    const int e = int(biased) - 150;
    // floor(b * log10(2)) for the binary exponent b: the decimal exponent or one less.
    e10 = ((int(biased) - 127) * 78913) >> 18;
    Scaled digits = scaled(m, e, e10);
    if (digits.fits && digits.digits >= sixDigitCeiling) digits = scaled(m, e, ++e10);
    // A value just below a power of ten can round up to it: one digit more.
    if (digits.fits && digits.digits >= sixDigitCeiling) {
        digits.digits /= 10;
        ++e10;
    }
    if (digits.digits < sixDigitFloor) digits.fits = false;
    return digits;
}

} // namespace

char* writeSixDigits(char* out, float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t biased = (bits >> 23) & 0xff;
    const std::uint32_t fraction = bits & 0x7fffff;
    // Infinities, NaNs and subnormals are rare enough for the standard library's road.
    if (biased == 0xff || (biased == 0 && fraction != 0)) return writeSlowly(out, value);
    int e10 = 0;
    const Scaled digits = biased == 0 ? Scaled{true, 0} : sixDigits(biased, fraction, e10);
    if (biased != 0 && !digits.fits) return writeSlowly(out, value);
    if ((bits >> 31) != 0) *out++ = '-';
    if (biased == 0) {
        *out++ = '0';
        return out;
    }
    char text[6];
    std::uint64_t t = digits.digits;
    for (int i = 5; i >= 0; --i, t /= 10) text[i] = char('0' + t % 10);
    int used = 6;
    while (used > 1 && text[used - 1] == '0') --used;
    return e10 >= -4 && e10 < 6 ? writeFixed(out, text, used, e10) : writeScientific(out, text, used, e10);
}

} // namespace zregion
