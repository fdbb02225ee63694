#include <gtest/gtest.h>

#include <string>

#include "params/NormalizeDecimalPoint.h"
#include "platform/text/AnsiCodePage.h"

using namespace std::string_literals;

namespace {

struct NormalizeCase {
    std::string text;
    std::string expected;
    int replaced;
};

TEST(NormalizeDecimalPoint, ReplacesEveryCommaAndCountsThem)
{
    const NormalizeCase cases[] = {
        {"0,4", "0.4", 1},
        {"1,2,3", "1.2.3", 2},
        {"", "", 0},
        {"5", "5", 0},
        {"1 000,5", "1 000.5", 1},
        {",,", "..", 2},
        {"1,\0,2"s, "1.\0.2"s, 2},
    };
    for (const NormalizeCase& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(NormalizeDecimalPoint(text, platform::kCodePageUtf8), c.replaced) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
        EXPECT_EQ(text.size(), c.text.size());
    }
}

TEST(NormalizeDecimalPoint, NeverTakesATrailByteForAComma)
{
    // 0x81 0x2C is one Shift_JIS / GBK / UHC / Big5 character; its trail byte is a ','.
    const int doubleByte[] = {platform::kCodePageShiftJis, platform::kCodePageGbk, platform::kCodePageUhc,
                              platform::kCodePageBig5};
    for (int page : doubleByte) {
        std::string text = "\x81,1,5"s;
        EXPECT_EQ(NormalizeDecimalPoint(text, page), 1) << page;
        EXPECT_EQ(text, "\x81,1.5"s) << page;

        // A lead byte followed by a zero byte is a character of its own.
        std::string withZero = "\x81\0,"s;
        EXPECT_EQ(NormalizeDecimalPoint(withZero, page), 1) << page;
        EXPECT_EQ(withZero, "\x81\0."s) << page;

        // A lead byte at the very end steps one byte and stops.
        std::string trailing = ",\x81"s;
        EXPECT_EQ(NormalizeDecimalPoint(trailing, page), 1) << page;
    }
    for (int page : {platform::kCodePageUtf8, platform::kCodePageSingleByte}) {
        std::string text = "\x81,1,5"s;
        EXPECT_EQ(NormalizeDecimalPoint(text, page), 2) << page;
        EXPECT_EQ(text, "\x81.1.5"s) << page;
    }
}

}  // namespace
