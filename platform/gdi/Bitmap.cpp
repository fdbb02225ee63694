/*
 * Keeps an RGB32 image together with a back pointer to the surface drawing on it, which
 * destruction, deletion and reading each consult first.
 */
#include "platform/gdi/Bitmap.h"

#include "platform/gdi/MemorySurface.h"
#include "platform/gdi/PixelMemory.h"

namespace platform {

Bitmap::~Bitmap()
{
    // Destroyed while still selected: the surface must not keep drawing into it.
    if (m_selectedInto)
        m_selectedInto->Deselect(this);
}

bool Bitmap::CreateCompatibleBitmap(int width, int height)
{
    if (IsCreated() || width <= 0 || height <= 0)
        return false;
    m_image = PixelMemory::NewImage(width, height, QImage::Format_RGB32);
    if (m_image.isNull())
        return false;
    m_image.fill(Qt::black);
    return true;
}

const QImage& Bitmap::Image() const
{
    // Lines are held back to be joined into one polyline; unflushed, the last ones would be
    // missing from the returned image.
    if (m_selectedInto)
        m_selectedInto->FlushLines();
    return m_image;
}

bool Bitmap::DeleteObject()
{
    if (!IsCreated() || m_selectedInto)
        return false;
    m_image = QImage();
    return true;
}

}  // namespace platform
