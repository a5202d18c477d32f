#include "reading/StrictReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace zregion::cli {
namespace {

// Every number reads as strtod and strtof read it, bit for bit: the double
// for the precise computation, the float for the library's own.
TEST(StrictReader, DecimalsRoundAsTheCLibraryRoundsThem) {
    const char* const texts[] = {
        "0.1", "-0", "+1.5", "3", "7.", ".25", "1e5", "2.5E-3", "0.30000000000000004",
        "123456789012345678901234567890", "1.00000005960464477539062500001",  // a float halfway, then above it
        "1e-40",                    // below the smallest normal float
        "1e-46", "1e-400",          // below every float, below every double
        "3.4028236e38", "1e39",     // above the largest float
        "1.7976931348623159e308",   // above the largest double
        "2.2250738585072011e-308",  // the subnormal double next to the smallest normal one
        "4.9406564584124654e-324",
    };
    int ran = 0;
    for (const char* text : texts) {
        DecimalValue v;
        ASSERT_TRUE(parseDecimal(text, v)) << text;
        const double wide = std::strtod(text, nullptr);
        const float narrow = std::strtof(text, nullptr);
        EXPECT_EQ(std::memcmp(&v.value, &wide, sizeof wide), 0) << text << ": " << v.value << " against " << wide;
        EXPECT_EQ(std::memcmp(&v.rounded, &narrow, sizeof narrow), 0) << text << ": " << v.rounded << " against " << narrow;
        ++ran;
    }
    EXPECT_EQ(ran, int(std::size(texts)));
    DecimalValue v;
    for (const char* text : {"", "1e", "--1", "0x10", "1.5.2", "inf", "nan", "1,5", " 1"}) EXPECT_FALSE(parseDecimal(text, v)) << text;
}

} // namespace
} // namespace zregion::cli
