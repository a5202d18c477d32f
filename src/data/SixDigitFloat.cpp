#include "data/SixDigitFloat.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace zregion {

namespace {

using Wide = unsigned __int128;

constexpr std::uint32_t sixDigitFloor = 100000;
constexpr std::uint32_t sixDigitCeiling = 1000000;

template <class U, std::size_t count>
constexpr std::array<U, count> powersOfFive() {
    std::array<U, count> powers{};
    U p = 1;
    for (U& q : powers) {
        q = p;
        p *= 5;
    }
    return powers;
}

// 5^17 is the last power whose product with a 24-bit significand fits 64
// bits; the table of 128 bits reaches every float.
constexpr std::size_t narrowPowers = 18;
constexpr auto narrowFives = powersOfFive<std::uint64_t, narrowPowers>();
constexpr auto wideFives = powersOfFive<Wide, 56>();

// A quotient and where its remainder lies against half the divisor.
struct Division {
    std::uint64_t quotient = 0;
    int half = -1; // -1 below half, 0 exactly half, 1 above
    bool exact = true;
};

template <class U>
Division divided(U n, U d) {
    const U q = n / d;
    const U r = n - q * d;
    const U other = d - r;
    return {std::uint64_t(q), r < other ? -1 : r == other ? 0 : 1, r == 0};
}

template <class U>
Division shiftedDown(U n, int k) {
    if (k == 0) return {std::uint64_t(n), -1, true};
    const U q = n >> k;
    const U r = n & ((U(1) << k) - 1);
    const U half = U(1) << (k - 1);
    return {std::uint64_t(q), r < half ? -1 : r == half ? 0 : 1, r == 0};
}

// floor(v * 10^(5 - e10)) and its remainder for v = m * 2^e, or fits = false
// where 128 bits do not reach (the caller then takes the standard library's
// road). v * 10^s = m * 5^s * 2^(e + s): the power of five is in the
// numerator or the denominator, the power of two a shift of either.
struct Scaled {
    bool fits = false;
    Division division;
};

Scaled scaled(std::uint32_t m, int e, int e10) {
    const int s = 5 - e10;
    const int shift = e + s;
    if (s >= 0 && std::size_t(s) < narrowPowers) {
        const std::uint64_t n = std::uint64_t(m) * narrowFives[std::size_t(s)];
        if (shift >= 0) return shift > 8 ? Scaled{} : Scaled{true, shiftedDown(n << shift, 0)};
        return -shift >= 64 ? Scaled{} : Scaled{true, shiftedDown(n, -shift)};
    }
    if (s >= 56 || -s >= 56) return {};
    if (s >= 0) {
        const Wide n = Wide(m) * wideFives[std::size_t(s)];
        return shift >= 0 || -shift >= 128 ? Scaled{} : Scaled{true, shiftedDown(n, -shift)};
    }
    const Wide d = wideFives[std::size_t(-s)];
    if (shift >= 0) return shift > 100 ? Scaled{} : Scaled{true, divided(Wide(m) << shift, d)};
    if (-shift >= 127 || (d >> (127 + shift)) != 0) return {};
    return {true, divided(Wide(m), d << -shift)};
}

// Rounds a quotient of six or seven digits to six, ties to even; a seventh
// digit moves the decimal exponent up.
bool roundedToSix(Division q, std::uint64_t& digits, int& e10) {
    if (q.quotient >= 10 * std::uint64_t(sixDigitCeiling) || q.quotient < sixDigitFloor) return false;
    if (q.quotient >= sixDigitCeiling) {
        const unsigned last = unsigned(q.quotient % 10);
        q.half = last < 5 ? -1 : last > 5 || !q.exact ? 1 : 0;
        q.quotient /= 10;
        ++e10;
    }
    digits = q.quotient + (q.half > 0 || (q.half == 0 && (q.quotient & 1) != 0));
    // A value just below a power of ten can round up to it.
    if (digits == sixDigitCeiling) {
        digits = sixDigitFloor;
        ++e10;
    }
    return true;
}

constexpr std::array<char, 200> digitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[std::size_t(2 * i)] = char('0' + i / 10);
        pairs[std::size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return pairs;
}();

// Text is assembled eight characters at a time in an integer, character i in
// bits 8i to 8i + 7, and stored whole: the caller's buffer has room for the
// characters past the end.
using Chars = std::uint64_t;

void store(char* out, Chars chars) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &chars, sizeof chars);
    } else {
        for (int i = 0; i < 8; ++i) out[i] = char(chars >> (8 * i));
    }
}

Chars pairAt(std::uint32_t pair, int place) {
    const char* p = digitPairs.data() + 2 * pair;
    return (Chars(std::uint8_t(p[0])) | Chars(std::uint8_t(p[1])) << 8) << (8 * place);
}

// The six digits of t, the leading one first.
Chars digitChars(std::uint32_t t) {
    return pairAt(t / 10000, 0) | pairAt(t / 100 % 100, 2) | pairAt(t % 100, 4);
}

// A decimal point between the first `place` characters and the rest.
Chars withPoint(Chars chars, int place) {
    const Chars low = (Chars(1) << (8 * place)) - 1;
    return (chars & low) | Chars('.') << (8 * place) | (chars & ~low) << 8;
}

// The fixed notation of %g: digits * 10^(e10 - 5) with -4 <= e10 < 6, the
// last `used` digits significant.
char* writeFixed(char* out, Chars digits, int used, int e10) {
    if (e10 < 0) {
        store(out, Chars(0x3030303030302e30ull)); // "0.000000"
        out += 1 - e10;
        store(out, digits);
        return out + used;
    }
    // With no fraction digit left, the point stored after the whole part lies past the end.
    const int whole = e10 + 1;
    store(out, withPoint(digits, whole));
    return out + (used > whole ? used + 1 : whole);
}

char* writeScientific(char* out, Chars digits, int used, int e10) {
    store(out, used > 1 ? withPoint(digits, 1) : digits);
    out += used > 1 ? used + 1 : 1;
    *out++ = 'e';
    *out++ = e10 < 0 ? '-' : '+';
    const int a = e10 < 0 ? -e10 : e10;
    if (a >= 100) *out++ = char('0' + a / 100);
    *out++ = digitPairs[std::size_t(2 * (a % 100))];
    *out++ = digitPairs[std::size_t(2 * (a % 100) + 1)];
    return out;
}

char* writeSlowly(char* out, float value) {
    return std::to_chars(out, out + sixDigitTextLength, value, std::chars_format::general, 6).ptr;
}

// The six digits of the rounded value and their decimal exponent, or false
// where the exact road does not reach.
bool sixDigits(std::uint32_t biased, std::uint32_t fraction, std::uint64_t& digits, int& e10) {
    const std::uint32_t m = fraction | 0x800000;
    const int e = int(biased) - 150;
    // floor(b * log10(2)) for the binary exponent b: the decimal exponent or one less.
    e10 = ((int(biased) - 127) * 78913) >> 18;
    const Scaled q = scaled(m, e, e10);
    return q.fits && roundedToSix(q.division, digits, e10);
}

} // namespace

char* writeSixDigits(char* out, float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t biased = (bits >> 23) & 0xff;
    const std::uint32_t fraction = bits & 0x7fffff;
    // Infinities, NaNs and subnormals are rare enough for the standard library's road.
    if (biased == 0xff || (biased == 0 && fraction != 0)) return writeSlowly(out, value);
    std::uint64_t digits = 0;
    int e10 = 0;
    if (biased != 0 && !sixDigits(biased, fraction, digits, e10)) return writeSlowly(out, value);
    // The sign is written always and kept only when set: no branch to mispredict.
    *out = '-';
    out += bits >> 31;
    if (biased == 0) {
        *out++ = '0';
        return out;
    }
    int used = 6;
    for (std::uint64_t t = digits; t % 10 == 0; t /= 10) --used;
    const Chars text = digitChars(std::uint32_t(digits));
    return e10 >= -4 && e10 < 6 ? writeFixed(out, text, used, e10) : writeScientific(out, text, used, e10);
}

} // namespace zregion
