#include "app/WindowBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

#include <QBackingStore>
#include <QImage>
#include <QPaintDevice>
#include <QRegion>
#include <QWidget>

namespace {

// Small enough for the drawing thread's allocations to wait little.
constexpr std::size_t kPiece = std::size_t{1} << 20;

}  // namespace

WindowBufferPrefault::WindowBufferPrefault(QWidget* window)
{
#ifdef MADV_POPULATE_WRITE
    QBackingStore* store = window ? window->backingStore() : nullptr;
    if (!store || store->size() == window->size())
        return;
    // The size the next paint would give it, so that the paint keeps this
    // buffer; and, as for any buffer of a new size, all of the window to paint.
    store->resize(window->size());
    window->update();
    // The buffer is the paint device only while a paint is on.
    store->beginPaint(QRegion());
    const QPaintDevice* device = store->paintDevice();
    if (device && device->devType() == QInternal::Image) {
        const auto* image = static_cast<const QImage*>(device);
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto first = reinterpret_cast<std::uintptr_t>(image->constBits());
        const auto start = first & ~(page - 1);
        const auto length = static_cast<std::size_t>(first + static_cast<std::uintptr_t>(image->sizeInBytes()) - start);
        // A hint: where the kernel does not take it, the first writes fault
        // the pages in as before. It writes nothing, so the paint may run
        // beside it; the buffer stays mapped until the paint. A piece at a
        // time, since each call holds the memory map against the other
        // thread's allocations.
        m_pages = std::thread([start, length] {
            for (std::size_t done = 0; done < length; done += kPiece) {
                const std::size_t piece = std::min(kPiece, length - done);
                if (::madvise(reinterpret_cast<void*>(start + done), piece, MADV_POPULATE_WRITE) != 0)
                    return;
            }
        });
    }
    store->endPaint();
#else
    (void)window;
#endif
}

WindowBufferPrefault::~WindowBufferPrefault()
{
    if (m_pages.joinable())
        m_pages.join();
}
