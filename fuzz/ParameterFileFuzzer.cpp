// libFuzzer target over the parameter file reader: any bytes must give either
// the texts read whole or nothing, without a crash, a leak or a huge allocation,
// and what was read must be written back to the same texts.
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "params/ArchiveStringReader.h"
#include "params/ArchiveStringWriter.h"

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
    if (read.quality && read.ratio) {
        const ArchiveParameterStrings again = ReadParameterStrings(ParameterFileBytes(*read.quality, *read.ratio));
        if (again.quality != read.quality || again.ratio != read.ratio)
            std::abort();
    }
    return 0;
}
