/*
 * Checks how a codeset name becomes a code page number, which bytes count as the first half of a
 * two-byte character under that number, and that the process's own page is one shared object. The
 * first two tests pass their inputs explicitly, so the machine's locale plays no part in them. The
 * last one asserts nothing about which page the process has.
 */
#include <gtest/gtest.h>

#include "platform/text/AnsiCodePage.h"

namespace {

TEST(AnsiCodePage, MapsLocaleCodesetsToCodePages)
{
    const struct {
        const char* codeset;
        int number;
    } cases[] = {
        {"UTF-8", platform::kCodePageUtf8},       {"utf8", platform::kCodePageUtf8},
        {"SHIFT_JIS", platform::kCodePageShiftJis}, {"GBK", platform::kCodePageGbk},
        {"GB2312", platform::kCodePageGbk},       {"EUC-KR", platform::kCodePageUhc},
        {"BIG5", platform::kCodePageBig5},        {"BIG5-HKSCS", platform::kCodePageBig5},
        {"ISO-8859-1", platform::kCodePageSingleByte}, {"KOI8-R", platform::kCodePageSingleByte},
    };
    for (const auto& c : cases) {
        const platform::AnsiCodePage page = platform::CodePageFromCodeset(c.codeset);
        EXPECT_EQ(page.number, c.number) << c.codeset;
        // The name is kept as given even where the number is shared: GB2312 gets the GBK number
        // but stays GB2312.
        EXPECT_EQ(page.codeset, c.codeset);
    }
    // The bare "C" locale's ASCII reads and writes as UTF-8.
    for (const char* ascii : {"ANSI_X3.4-1968", "ASCII", ""}) {
        EXPECT_EQ(platform::CodePageFromCodeset(ascii).number, platform::kCodePageUtf8) << ascii;
        EXPECT_EQ(platform::CodePageFromCodeset(ascii).codeset, "UTF-8") << ascii;
    }
}

TEST(AnsiCodePage, LeadBytesOfDoubleByteCodePages)
{
    // The bytes sit on the edges of the two ranges: 0x81 to 0x9F, and from 0xE0 to below 0xFD.
    EXPECT_TRUE(platform::IsLeadByte(0x81, platform::kCodePageShiftJis));
    EXPECT_TRUE(platform::IsLeadByte(0x9F, platform::kCodePageShiftJis));
    EXPECT_FALSE(platform::IsLeadByte(0xA0, platform::kCodePageShiftJis));  // half-width katakana
    EXPECT_TRUE(platform::IsLeadByte(0xE0, platform::kCodePageShiftJis));
    EXPECT_FALSE(platform::IsLeadByte(0xFD, platform::kCodePageShiftJis));
    for (int page : {platform::kCodePageGbk, platform::kCodePageUhc, platform::kCodePageBig5}) {
        EXPECT_FALSE(platform::IsLeadByte(0x80, page)) << page;
        EXPECT_TRUE(platform::IsLeadByte(0x81, page)) << page;
        EXPECT_TRUE(platform::IsLeadByte(0xFE, page)) << page;
        EXPECT_FALSE(platform::IsLeadByte(0xFF, page)) << page;
    }
    // 0xD0 starts a two-byte sequence in UTF-8, yet it is no lead byte here: the question is about
    // double-byte code pages.
    EXPECT_FALSE(platform::IsLeadByte(0xD0, platform::kCodePageUtf8));
    EXPECT_FALSE(platform::IsLeadByte(0xD0, platform::kCodePageSingleByte));
}

TEST(AnsiCodePage, ProcessCodePageIsDeterminedOnce)
{
    const platform::AnsiCodePage& first = platform::ProcessAnsiCodePage();
    // Addresses are compared, so an equal copy made by a second call would fail.
    EXPECT_EQ(&first, &platform::ProcessAnsiCodePage());
    EXPECT_FALSE(first.codeset.empty());
}

}  // namespace
