#include "cli/PngStripsDeflate.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <optional>
#include <system_error>

#include <zlib.h>

#include "cli/PngRowPacker.h"
#include "platform/ThreadBeside.h"

namespace {

// zlib's own default.
constexpr int kMemLevel = 8;

// The rows are cut into this many strips, each deflated on its own and taken
// by whichever thread is free: the threads finish together however the
// picture's detail lies, and the bytes do not depend on which took which.
constexpr int kStrips = 8;

// One strip's raw deflate stream, and the checksum and length of what went in.
struct Strip {
    std::vector<std::uint8_t> bytes;
    uLong adler = adler32(0, nullptr, 0);
    uLong length = 0;
    bool ok = false;
};

// Runs deflate with flush over what the stream holds, making room in out as
// it goes; false on a zlib error.
bool Run(z_stream& stream, std::vector<std::uint8_t>& out, int flush)
{
    for (;;) {
        if (stream.avail_out == 0) {
            const std::size_t used = out.size();
            out.resize(used * 2 + 64);
            stream.next_out = out.data() + used;
            stream.avail_out = static_cast<uInt>(out.size() - used);
        }
        const int result = deflate(&stream, flush);
        if (result == Z_STREAM_END)
            return true;
        if (result != Z_OK && result != Z_BUF_ERROR)
            return false;
        // Room left over: all of the input went in, and all of a flush came
        // out; the end of the stream never leaves room unfinished.
        if (stream.avail_out != 0)
            return flush != Z_FINISH;
    }
}

// Takes strips until none is left, deflating each with a stream of its own.
class StripDeflater {
public:
    StripDeflater(const QImage& image, const std::vector<QRgb>& palette, int level, int strategy,
                  std::vector<Strip>& strips, std::atomic<int>& next)
        : m_image(image), m_palette(palette), m_level(level), m_strategy(strategy), m_strips(strips), m_next(next)
    {
    }

    void operator()()
    try {
        z_stream stream{};
        // Raw deflate: the zlib header and checksum are the whole stream's.
        if (deflateInit2(&stream, m_level, Z_DEFLATED, -MAX_WBITS, kMemLevel, m_strategy) != Z_OK)
            return;
        struct Ender {
            z_stream& stream;
            ~Ender() { deflateEnd(&stream); }
        } ender{stream};
        PngRowPacker packer(m_palette, m_image.width());
        for (int i = m_next++; i < kStrips; i = m_next++) {
            if (deflateReset(&stream) != Z_OK || !DeflateStrip(stream, packer, i))
                return;
        }
    } catch (const std::bad_alloc&) {
        // The strip stays not ok.
    }

private:
    // Strip i's rows: the last strip finishes the stream, any other stops on
    // a byte boundary (a sync flush) for the next to follow.
    bool DeflateStrip(z_stream& stream, PngRowPacker& packer, int i)
    {
        const int first = static_cast<int>(static_cast<long long>(m_image.height()) * i / kStrips);
        const int end = static_cast<int>(static_cast<long long>(m_image.height()) * (i + 1) / kStrips);
        Strip& strip = m_strips[static_cast<std::size_t>(i)];
        const auto rowBytes = static_cast<uInt>(packer.RowBytes() + 1);
        // Enough for rows of runs; Run makes more room when it needs it.
        strip.bytes.resize(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(end - first) / 8 + 64);
        stream.next_out = strip.bytes.data();
        stream.avail_out = static_cast<uInt>(strip.bytes.size());
        for (int y = first; y < end; ++y) {
            packer.PackRow(m_image, y, first);
            stream.next_in = const_cast<Bytef*>(packer.LastFiltered());
            stream.avail_in = rowBytes;
            strip.adler = adler32(strip.adler, packer.LastFiltered(), rowBytes);
            strip.length += rowBytes;
            if (!Run(stream, strip.bytes, Z_NO_FLUSH))
                return false;
        }
        if (!Run(stream, strip.bytes, i + 1 == kStrips ? Z_FINISH : Z_SYNC_FLUSH))
            return false;
        strip.bytes.resize(stream.total_out);
        strip.ok = true;
        return true;
    }

    const QImage& m_image;
    const std::vector<QRgb>& m_palette;
    int m_level;
    int m_strategy;
    std::vector<Strip>& m_strips;
    std::atomic<int>& m_next;
};

void AppendBigEndian(std::vector<std::uint8_t>& out, uLong value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> DeflateRowsInStrips(const QImage& image, const std::vector<QRgb>& palette, int level,
                                              int strategy)
{
    std::vector<Strip> strips(kStrips);
    std::atomic<int> next{0};
    StripDeflater deflater(image, palette, level, strategy, strips, next);
    std::optional<platform::ThreadBeside> worker;
    try {
        worker.emplace(deflater);
    } catch (const std::system_error&) {
        // No thread to be had (a memory limit): this one takes every strip.
    }
    deflater();
    if (worker)
        worker->Join();

    // The header zlib itself would write for this level and strategy.
    const unsigned levelFlags = strategy >= Z_HUFFMAN_ONLY || level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned header = (0x78u << 8) | (levelFlags << 6);
    header += 31 - header % 31;
    std::vector<std::uint8_t> stream;
    AppendBigEndian(stream, header, 2);
    uLong adler = adler32(0, nullptr, 0);
    for (const Strip& strip : strips) {
        if (!strip.ok)
            return {};
        stream.insert(stream.end(), strip.bytes.begin(), strip.bytes.end());
        adler = adler32_combine(adler, strip.adler, static_cast<z_off_t>(strip.length));
    }
    AppendBigEndian(stream, adler, 4);
    return stream;
}
