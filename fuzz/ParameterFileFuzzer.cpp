// libFuzzer target over the parameter file reader: any bytes must give either
// the texts read whole or nothing, without a crash, a leak or a huge allocation,
// the same whether they come from memory or as a stream, and what was read
// must be written back to the same texts.
#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "params/ArchiveStringReader.h"
#include "params/ArchiveStringWriter.h"

namespace {

// The bytes as a pipe gives them: a few at a time, and no size known ahead.
class StreamSource : public ArchiveByteSource {
public:
    explicit StreamSource(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t Read(char* out, std::size_t count) override
    {
        const std::size_t n = std::min({count, m_bytes.size(), std::size_t{7}});
        m_bytes.copy(out, n);
        m_bytes.remove_prefix(n);
        return n;
    }

    std::optional<std::uint64_t> Left() const override { return std::nullopt; }

private:
    std::string_view m_bytes;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Wide strings are converted to the locale's codeset, as in the program.
    std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ArchiveParameterStrings read = ReadParameterStrings(bytes);
    if (!read.quality && read.ratio)
        std::abort();  // reading stops at the first fault
    StreamSource stream(bytes);
    const ArchiveParameterStrings streamed = ReadParameterStrings(stream);
    if (streamed.quality != read.quality || streamed.ratio != read.ratio)
        std::abort();
    if (read.quality && read.ratio) {
        const ArchiveParameterStrings again = ReadParameterStrings(ParameterFileBytes(*read.quality, *read.ratio));
        if (again.quality != read.quality || again.ratio != read.ratio)
            std::abort();
    }
    return 0;
}
