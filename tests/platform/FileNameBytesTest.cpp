#include <gtest/gtest.h>

#include <string>

#include "platform/files/FileNameBytes.h"

namespace {

// Any name comes back as the bytes it was; valid UTF-8 reads as text, and two
// names that differ only in their invalid bytes stay two names.
TEST(FileNameBytes, EveryNameSurvivesTheTripThroughAString)
{
    const struct {
        const char* name;
        std::string bytes;
        const char16_t* text;  // nullptr: not checked
    } cases[] = {
        {"ASCII", "chart.png", u"chart.png"},
        {"Cyrillic", "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt", u"Отчёт.txt"},
        {"four-byte character", "\xF0\x9F\x93\x88", u"\U0001F4C8"},
        {"Latin-1 byte", "a\xff.png", u"a\xDCFF.png"},
        {"cut sequence", "a\xD0", u"a\xDCD0"},
        {"overlong slash", "\xC0\xAF", u"\xDCC0\xDCAF"},
        {"encoded surrogate", "\xED\xB3\xBF", u"\xDCED\xDCB3\xDCBF"},
        {"empty", "", u""},
    };
    for (const auto& c : cases) {
        const QString text = platform::FileNameFromBytes(c.bytes);
        if (c.text) {
            EXPECT_EQ(text, QString::fromStdU16String(c.text)) << c.name;
        }
        EXPECT_EQ(platform::FileNameToBytes(text).toStdString(), c.bytes) << c.name;
    }
    EXPECT_NE(platform::FileNameFromBytes("a\xfe"), platform::FileNameFromBytes("a\xff"));
}

}  // namespace
