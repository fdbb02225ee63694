/*
 * Tests whether a chart's memory can be had by mapping that much address space and unmapping it at
 * once, and words the messages for when it cannot.
 */
#include "cli/MemoryHeadroom.h"

#include <cstdint>
#include <string>

#include <sys/mman.h>
#include <sys/resource.h>

namespace {

bool Limited(int resource)
{
    rlimit limit {};
    // A limit that cannot be read counts as none, so HasRoomForChart then skips the trial.
    return ::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

}  // namespace

bool HasRoomForChart(std::size_t pictureBytes)
{
    if (!Limited(RLIMIT_AS) && !Limited(RLIMIT_DATA))
        return true;
    // Without this the sum could wrap to a small size, whose mapping would succeed.
    if (pictureBytes > SIZE_MAX - kChartExportBaseBytes)
        return false;
    // Reserved, never touched: it counts against both limits and costs no memory.
    const std::size_t bytes = kChartExportBaseBytes + pictureBytes;
    void* room = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        return false;
    ::munmap(room, bytes);
    return true;
}

namespace {

std::string Picture(int width, int height)
{
    return "a " + std::to_string(width) + "\u00D7" + std::to_string(height) + " picture";
}

}  // namespace

std::string NoRoomForChartMessage(std::size_t pictureBytes, int width, int height)
{
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // The picture is rounded up to whole MiB: 2000000 bytes count as 2, giving 176 + 2 = 178.
    const std::size_t mib = kChartExportBaseBytes / kMiB + (pictureBytes + kMiB - 1) / kMiB;
    return "not enough memory to draw a chart: about " + std::to_string(mib) + " MiB for "
        + (pictureBytes ? "Qt, its fonts and " + Picture(width, height) : std::string("Qt and its fonts"));
}

std::string NoMemoryMessage(int width, int height)
{
    return "not enough memory for " + Picture(width, height);
}
