/*
 * Ties one painter to one selected bitmap at a time, with surface and bitmap pointing at each
 * other. CreateCompatibleDC starts on the stock bitmap, SelectObject moves the painter to another,
 * and DeleteDC ends painting and clears both links.
 */
#include "platform/gdi/MemorySurface.h"

namespace platform {

MemorySurface::~MemorySurface()
{
    // Must happen here, while the stock bitmap member still exists: the base destructor runs after
    // it is gone.
    DeleteDC();
}

bool MemorySurface::CreateCompatibleDC(const DeviceCaps& caps)
{
    if (m_created)
        return false;
    ResetState(caps);
    if (!m_stockBitmap.IsCreated())
        m_stockBitmap.CreateCompatibleBitmap(1, 1);
    m_created = true;
    m_bitmap = &m_stockBitmap;
    m_stockBitmap.m_selectedInto = this;
    BeginOn(&m_stockBitmap.m_image);
    return true;
}

bool MemorySurface::DeleteDC()
{
    if (!m_created)
        return false;
    EndPainting();
    if (m_bitmap)
        m_bitmap->m_selectedInto = nullptr;
    m_bitmap = nullptr;
    m_created = false;
    ResetState({});
    return true;
}

Bitmap* MemorySurface::SelectObject(Bitmap* bitmap)
{
    if (!m_created || !bitmap || !bitmap->IsCreated())
        return nullptr;
    if (bitmap->m_selectedInto && bitmap->m_selectedInto != this)
        return nullptr;
    EndPainting();
    Bitmap* previous = m_bitmap;
    // Cleared before the new link is set, so that selecting the same bitmap again leaves it
    // linked.
    previous->m_selectedInto = nullptr;
    m_bitmap = bitmap;
    bitmap->m_selectedInto = this;
    BeginOn(&bitmap->m_image);
    return previous;
}

void MemorySurface::Deselect(Bitmap* bitmap)
{
    if (m_bitmap != bitmap)
        return;
    if (bitmap == &m_stockBitmap) {
        DeleteDC();
        return;
    }
    // The bitmap's destructor body is still running, so its image exists while SelectObject ends
    // painting on it.
    SelectObject(&m_stockBitmap);
}

const QImage* MemorySurface::SelectedImage() const
{
    if (!m_created || !m_bitmap)
        return nullptr;
    // Lines still held back belong in the picture before anyone reads it.
    const_cast<MemorySurface*>(this)->FlushLines();
    return &m_bitmap->m_image;
}

}  // namespace platform
