/*
 * Builds an image over anonymous memory mapped on a 2 MiB boundary once its pixels reach 1 MiB,
 * and lets Qt allocate smaller ones. The mapping's address and length travel with the image as its
 * cleanup data, so the pages are released when the last copy lets go of them. Sizes below one and
 * failed mappings give a null image.
 */
#include "platform/gdi/PixelMemory.h"

#include <cstddef>
#include <cstdint>
#include <limits>

#include <sys/mman.h>

namespace platform {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this, a picture has too few pages to matter.
constexpr std::size_t kLargePicture = std::size_t{1} << 20;

struct Mapping {
    void* start;
    std::size_t length;
};

void Unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->start, mapping->length);
    delete mapping;
}

// length bytes starting on a huge-page boundary, so that whole huge pages fit.
void* MapAligned(std::size_t length)
{
    void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    // Rounds up to the next boundary: 5 MiB becomes 6 MiB, so 1 MiB is cut off in front and 1 MiB
    // behind, and exactly length bytes stay.
    const std::uintptr_t aligned = (address + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > address)
        ::munmap(raw, aligned - address);
    const std::size_t tail = address + kHugePage - aligned;
    if (tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + length), tail);
    return reinterpret_cast<void*>(aligned);
}

}  // namespace

QImage PixelMemory::NewImage(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows are padded to 32 bits: 3 pixels of 24 bits make 72 bits, hence 12 bytes.
    const std::size_t bytesPerLine = ((static_cast<std::size_t>(width) * depth + 31) / 32) * 4;
    // Divides rather than multiplies, so the test itself cannot overflow.
    if (bytesPerLine > static_cast<std::size_t>(std::numeric_limits<qsizetype>::max()) / height)
        return {};
    const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(height);
    if (bytes < kLargePicture)
        return QImage(width, height, format);

    const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* start = MapAligned(length);
    if (!start)
        return {};
    // Both are hints: a kernel without them still gives ordinary pages.
#ifdef MADV_HUGEPAGE
    ::madvise(start, length, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    ::madvise(start, length, MADV_POPULATE_WRITE);
#endif
    auto* mapping = new Mapping{start, length};
    QImage image(static_cast<uchar*>(start), width, height, static_cast<qsizetype>(bytesPerLine), format, Unmap,
                 mapping);
    // A null image has not taken the mapping over, so it is released here.
    if (image.isNull())
        Unmap(mapping);
    return image;
}

}  // namespace platform
