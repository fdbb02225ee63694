#include "app/WindowBuffer.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

#include <QBackingStore>
#include <QImage>
#include <QPaintDevice>
#include <QRegion>
#include <QWidget>

void PrefaultWindowBuffer(QWidget* window)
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
        const auto end = first + static_cast<std::uintptr_t>(image->sizeInBytes());
        // A hint: where the kernel does not take it, the first writes fault
        // the pages in as before.
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
    }
    store->endPaint();
#else
    (void)window;
#endif
}
