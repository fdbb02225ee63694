/*
 * Checks that doubles are written with a point and C printf's digits, in fixed decimals or in
 * enough digits to read back the same value, whatever the numeric locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "platform/text/NumberFormat.h"

namespace {

TEST(NumberFormat, WritesLikeCLocalePrintf)
{
    EXPECT_EQ(platform::FormatFixed(0.1, 1), "0.1");
    EXPECT_EQ(platform::FormatFixed(0.0, 1), "0.0");
    EXPECT_EQ(platform::FormatFixed(10.0, 1), "10.0");
    EXPECT_EQ(platform::FormatFixed(0.494, 3), "0.494");
    EXPECT_EQ(platform::FormatFixed(0.49400000000000038, 3), "0.494");
    EXPECT_EQ(platform::FormatFixed(0.0005, 3), "0.001");  // 0.0005 is stored just above a half
    // Seventeen significant digits tell any two doubles apart, which is why 0.1 shows its stored
    // excess; trailing zeros go, so 5.0 is 5.
    EXPECT_EQ(platform::FormatExact(0.1), "0.10000000000000001");
    EXPECT_EQ(platform::FormatExact(5.0), "5");
    EXPECT_EQ(platform::FormatExact(1e300), "1.0000000000000001e+300");
    EXPECT_EQ(platform::FormatExact(std::numeric_limits<double>::infinity()), "inf");
}

TEST(NumberFormat, KeepsThePointUnderADecimalCommaLocale)
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // printf itself would write 1,5 here.
    EXPECT_EQ(platform::FormatFixed(1.5, 1), "1.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
