/*
 * Checks the writer and the reader of length-prefixed strings against byte sequences spelled out
 * by hand, and bounds the memory a false length can make the reader take. The cases for the reader
 * run twice, from a string whose size is known and from a source that hands out a few bytes and
 * reports no size, and both ways have to agree. Replaced global allocation functions note the
 * largest request in the process. A test therefore resets that mark just before a read and looks
 * at it right after, before other work can allocate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "params/ArchiveStringReader.h"
#include "params/ArchiveStringWriter.h"
#include "platform/text/AnsiText.h"

// The largest single allocation, to see that a lying length prefix costs nothing.
static std::atomic<std::size_t> g_largestAllocation{0};

void* operator new(std::size_t size)
{
    // A failed exchange loads the current mark into largest, so the loop ends when this size is
    // stored or a larger one is already there.
    std::size_t largest = g_largestAllocation.load();
    while (size > largest && !g_largestAllocation.compare_exchange_weak(largest, size)) {
    }
    // malloc(0) may return null, which would be taken for lack of memory below, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The nothrow forms too (GoogleTest 1.16 uses one), so that every new and delete
// here meets malloc and free: the sanitizer's own would not match ours.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        // Going through the throwing form keeps the size counted. The exception has to be caught
        // here, as leaving a noexcept function would end the process.
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
// Not inlined: g++ 14 would see free() meet the standard operator new there and warn.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace std::string_literals;

namespace {

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // The bytes are taken as unsigned: a negative char would give an index outside digits. 0xFE
    // gives 15 and 14, so "FE".
    for (unsigned char b : bytes) {
        if (!hex.empty())
            hex += ' ';
        hex += digits[b >> 4];
        hex += digits[b & 0xF];
    }
    return hex;
}

// The bytes as a pipe gives them: a few at a time, and no size known ahead.
class StreamSource : public ArchiveByteSource {
public:
    explicit StreamSource(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t Read(char* out, std::size_t count) override
    {
        // At most three bytes a call, so an eight-byte length arrives as 3, 3 and 2 and the reader
        // has to put it together. At the end n is 0, which tells the reader that nothing is left.
        // The limit by m_bytes.size() also keeps remove_prefix within its precondition.
        const std::size_t n = std::min({count, m_bytes.size(), std::size_t{3}});
        m_bytes.copy(out, n);
        m_bytes.remove_prefix(n);
        return n;
    }

    std::optional<std::uint64_t> Left() const override { return std::nullopt; }

private:
    // A view, not a copy: the bytes must outlive the source.
    std::string_view m_bytes;
};

ArchiveParameterStrings ReadFromStream(std::string_view bytes)
{
    StreamSource source(bytes);
    return ReadParameterStrings(source);
}

std::string Prefix(const std::string& bytes, std::size_t size)
{
    return Hex(bytes.substr(0, size));
}

TEST(ParameterFileBytes, MatchesTheDocumentedExamples)
{
    EXPECT_EQ(Hex(ParameterFileBytes("0.4", "5")), "03 30 2E 34 01 35");
    EXPECT_EQ(Hex(ParameterFileBytes("", "")), "00 00");
    // An octal escape ends after three digits, so this is '1', a zero byte and '2'. The s suffix
    // keeps the text from ending at the zero.
    EXPECT_EQ(Hex(ParameterFileBytes("1\0002"s, "")), "03 31 00 32 00");
}

TEST(ParameterFileBytes, LengthPrefixTakesTheShortestForm)
{
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // Up to 254 the length is one byte. Above that FF leads to a 16-bit length and FF FF FF to a
    // 32-bit one, low byte first: 300 is 0x012C, so 2C 01, and 70000 is 0x11170, so 70 11 01 00.
    const Case cases[] = {
        {254, "FE"},
        {255, "FF FF 00"},
        {300, "FF 2C 01"},
        {65533, "FF FD FF"},
        {65534, "FF FF FF FE FF 00 00"},  // 0xFFFE in the 16-bit place would read as wide
        {65535, "FF FF FF FF FF 00 00"},
        {70000, "FF FF FF 70 11 01 00"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        AppendArchiveString(bytes, std::string(c.length, 'x'));
        const std::size_t prefixSize = bytes.size() - c.length;
        EXPECT_EQ(Prefix(bytes, prefixSize), c.prefix) << c.length;
        // And the reader takes back exactly what was written.
        const ArchiveParameterStrings back = ReadParameterStrings(bytes + bytes);
        // With the string written twice, a prefix misread by one byte would also spoil the start
        // of the second. The assertion stops here because the lines below dereference both.
        ASSERT_TRUE(back.quality && back.ratio) << c.length;
        EXPECT_EQ(back.quality->size(), c.length);
        EXPECT_EQ(back.ratio->size(), c.length);
    }
}

TEST(ReadParameterStrings, ReadsEveryPrefixFormNarrowAndWide)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string quality;
        std::string ratio;
    };
    // Literals are split after an escape where a hex digit follows, since "\x030" would be read as
    // one escape. The s suffix is needed where zero bytes belong to the data. FF FE FF marks a
    // wide text: its length follows in the same forms, counted in 16-bit units, so 01 1E 04 is the
    // single unit 0x041E.
    const Case cases[] = {
        {"defaults", "\x03" "0.4" "\x01" "5", "0.4", "5"},
        {"empty texts", "\x00\x00"s, "", ""},
        {"zero byte kept", "\x03" "1\0002" "\x00"s, "1\0002"s, ""},
        {"extra bytes ignored", "\x01" "1\x01" "2garbage\xFF\xFF", "1", "2"},
        {"16-bit form", "\xFF\x01\x00" "7\x00"s, "7", ""},
        {"32-bit form", "\xFF\xFF\xFF\x01\x00\x00\x00" "7\x00"s, "7", ""},
        {"64-bit form", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00" "7\x00"s, "7", ""},
        {"wide", "\xFF\xFE\xFF\x01" "5\x00" "\x00"s, "5", ""},
        {"wide empty", "\xFF\xFE\xFF\x00\x01" "5"s, "", "5"},
        {"wide then 16-bit", "\xFF\xFE\xFF\xFF\x02\x00" "0\x00.\x00\x00"s, "0.", ""},
        {"wide then 32-bit", "\xFF\xFE\xFF\xFF\xFF\xFF\x01\x00\x00\x00" "4\x00\x00"s, "4", ""},
        {"wide Cyrillic", "\xFF\xFE\xFF\x01\x1E\x04\x00"s, platform::Utf16ToAnsi(u"\u041E"), ""},
    };
    for (const Case& c : cases) {
        for (const ArchiveParameterStrings& strings : {ReadParameterStrings(c.bytes), ReadFromStream(c.bytes)}) {
            // Compared as optionals, so a string that was not read fails even where an empty one
            // is expected.
            EXPECT_EQ(strings.quality, std::optional(c.quality)) << c.name;
            EXPECT_EQ(strings.ratio, std::optional(c.ratio)) << c.name;
        }
    }
}

TEST(ReadParameterStrings, MalformedFilesYieldOnlyTheStringsReadWhole)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool qualityRead;
        bool ratioRead;
    };
    // The two strings are judged apart: a lone 00 is a whole empty quality with no ratio after it,
    // while 0A followed by five bytes gives neither.
    const Case cases[] = {
        {"empty file", "", false, false},
        {"one byte 00", "\x00"s, true, false},
        {"claims 10 holds 5", "\x0A" "12345", false, false},
        {"second claims more than is left", "\x01" "1\x05" "12", true, false},
        {"16-bit prefix cut", "\xFF\x01", false, false},
        {"32-bit prefix cut", "\xFF\xFF\xFF\x01\x00", false, false},
        {"64-bit prefix cut", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01\x00\x00", false, false},
        {"64-bit length above 0x7FFFFFFF", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00\x00\x00\x80\x00\x00\x00\x00"s, false, false},
        {"64-bit length of 2^64-1", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", false, false},
        {"32-bit length of 4 GB - 2, nothing behind", "\x00\xFF\xFF\xFF\xFE\xFF\xFF\xFF"s, true, false},
        {"wide odd byte count", "\xFF\xFE\xFF\x01" "5"s, false, false},
        {"wide marker cut", "\xFF\xFE\xFF"s, false, false},
        {"wide 0x7FFFFFFF units", "\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F\x00\x00\x00\x00"s,
         false, false},
    };
    // Memory: none for a length that is not there when the size is known, one
    // 64 KiB step at a time from a stream.
    constexpr std::size_t kSmall = 64 * 1024;
    for (const Case& c : cases) {
        g_largestAllocation = 0;
        const ArchiveParameterStrings strings = ReadParameterStrings(c.bytes);
        EXPECT_LT(g_largestAllocation.load(), kSmall) << c.name;
        EXPECT_EQ(strings.quality.has_value(), c.qualityRead) << c.name;
        EXPECT_EQ(strings.ratio.has_value(), c.ratioRead) << c.name;

        g_largestAllocation = 0;
        const ArchiveParameterStrings streamed = ReadFromStream(c.bytes);
        // One byte more than the step, for the terminating zero a std::string allocates with its
        // text.
        EXPECT_LE(g_largestAllocation.load(), kSmall + 1) << c.name;
        EXPECT_EQ(streamed.quality, strings.quality) << c.name;
        EXPECT_EQ(streamed.ratio, strings.ratio) << c.name;
    }
}

}  // namespace
