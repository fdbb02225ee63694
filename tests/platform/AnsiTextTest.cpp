#include <gtest/gtest.h>

#include "platform/text/AnsiText.h"

using namespace std::string_literals;

namespace {

TEST(AnsiText, RoundTripsThroughTheCodePage)
{
    const QString russian = QStringLiteral("Добротность 0,4");
    EXPECT_EQ(platform::QStringToAnsi(russian, "UTF-8"), russian.toStdString());
    EXPECT_EQ(platform::AnsiToQString(russian.toStdString(), "UTF-8"), russian);
    // "Да" in CP1251 and KOI8-R.
    EXPECT_EQ(platform::QStringToAnsi(QStringLiteral("Да"), "CP1251"), "\xC4\xE0"s);
    EXPECT_EQ(platform::AnsiToQString("\xE4\xC1"s, "KOI8-R"), QStringLiteral("Да"));
    EXPECT_EQ(platform::AnsiToQString("a\0b"s, "UTF-8"), QString::fromUtf8("a\0b", 3));
}

TEST(AnsiText, UnknownCharactersBecomeTheDefaultCharacter)
{
    EXPECT_EQ(platform::QStringToAnsi(QStringLiteral("5Ж,4"), "ISO-8859-1"), "5?,4");
    EXPECT_EQ(platform::Utf16ToAnsi(u"5", "UTF-8"), "5");
    EXPECT_EQ(platform::Utf16ToAnsi(u"", "UTF-8"), "");
    // An unpaired surrogate cannot be converted either.
    EXPECT_EQ(platform::Utf16ToAnsi(std::u16string{char16_t(0xD800), u'1'}, "UTF-8"), "?1");
    // Bytes that are no character of the code page read as U+FFFD.
    EXPECT_EQ(platform::AnsiToQString("5\xFF" "1"s, "UTF-8"), QString::fromUtf16(u"5\uFFFD1"));
}

}  // namespace
