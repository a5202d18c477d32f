/*
 * Checks that writeSixDigits gives the same characters as the C library's %g. A table fixes the
 * texts at rounding ties, changes of notation and special values; a sweep then compares both
 * writers over the range of float.
 */
#include "data/SixDigitFloat.h"

#include "geometry/SeededRandom.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace zregion {
namespace {

// The string is built from the buffer and the writer's return value, so no terminating null is
// needed.
std::string sixDigits(float value) {
    char text[sixDigitTextLength];
    return std::string(text, writeSixDigits(text, value));
}

// The C library's own %g of the value, the text the writer must reproduce.
std::string printed(float value) {
    char text[64];
    const int size = std::snprintf(text, sizeof text, "%g", double(value));
    return std::string(text, std::size_t(size));
}

TEST(SixDigitFloatTest, Cases) {
    struct Case {
        const char* name;
        float value;
        const char* expected;
    };
    // A tie goes to the even sixth digit: 1234565 lies midway between 1.23456e+06 and 1.23457e+06
    // and gives the first. The notation is chosen after rounding, so 999999.5 becomes 1e+06 while
    // 999999 stays fixed.
    const Case cases[] = {
        {"zero", 0.0f, "0"},
        {"negative zero", -0.0f, "-0"},
        {"integer", 2.0f, "2"},
        {"six digits exactly", 123456.0f, "123456"},
        {"fraction", -1.0f / 3, "-0.333333"},
        {"tie rounds down to even", 1234565.0f, "1.23456e+06"},
        {"tie rounds up to even", 1234575.0f, "1.23458e+06"},
        {"tie carries into a new power of ten", 9999995.0f, "1e+07"},
        {"rounding carries into a new power of ten", 999999.5f, "1e+06"},
        {"just below the notation change", 999999.0f, "999999"},
        {"smallest fixed exponent", 0.0001f, "0.0001"},
        {"just below the smallest fixed exponent", 0.0000999f, "9.99e-05"},
        {"largest float", std::numeric_limits<float>::max(), "3.40282e+38"},
        {"smallest normal float", std::numeric_limits<float>::min(), "1.17549e-38"},
        {"subnormal", std::numeric_limits<float>::denorm_min(), "1.4013e-45"},
        {"infinity", -std::numeric_limits<float>::infinity(), "-inf"},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(sixDigits(c.value), c.expected) << c.name;
}

// Every binary exponent, each with fractions from a fixed seed, and the
// neighbours of every power of ten that a float reaches.
TEST(SixDigitFloatTest, MatchesTheCLibrary) {
    SeededRandom random(20261222);
    int compared = 0;
    auto expectSame = [&](float value) {
        ++compared;
        ASSERT_EQ(sixDigits(value), printed(value)) << std::bit_cast<std::uint32_t>(value);
    };
    for (std::uint32_t exponent = 0; exponent < 256; ++exponent)
        for (int i = 0; i < 400; ++i) {
            // Keeps the sign and the 23 fraction bits; the loop's exponent fills the cleared bits.
            // Exponent 0 gives zeros and subnormals, 255 infinities and NaNs.
            const std::uint32_t low = std::uint32_t(random.next()) & 0x807fffffu;
            expectSame(std::bit_cast<float>(low | exponent << 23));
        }
    for (int e = -45; e <= 38; ++e) {
        const float power = float(std::pow(10.0, e));
        float below = power, above = power;
        for (int i = 0; i < 50; ++i) {
            // Steps first, then compares; from the smallest powers, below reaches 0 and stays
            // there.
            expectSame(below = std::nextafter(below, 0.0f));
            expectSame(above = std::nextafter(above, std::numeric_limits<float>::infinity()));
        }
    }
    // The first loop alone makes 256 * 400 = 102400 comparisons, the second 84 * 50 * 2 = 8400.
    EXPECT_GT(compared, 100000);
}

} // namespace
} // namespace zregion
