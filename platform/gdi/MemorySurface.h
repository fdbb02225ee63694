#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/PaintDeviceSurface.h"

namespace platform {

// An off-screen surface: it draws into whichever bitmap is selected into it.
// It holds a 1 x 1 stock bitmap until another is selected.
class MemorySurface : public PaintDeviceSurface {
public:
    MemorySurface() = default;
    ~MemorySurface() override;

    // A surface with the resolution of the device it is compatible with.
    bool CreateCompatibleDC(const DeviceCaps& caps);
    // Deselects the bitmap and releases the surface.
    bool DeleteDC();
    bool IsCreated() const { return m_created; }

    Bitmap* SelectObject(Bitmap* bitmap);
    using PaintDeviceSurface::SelectObject;
    Bitmap* GetCurrentBitmap() const { return m_bitmap; }

    const QImage* SelectedImage() const override;

private:
    friend class Bitmap;
    void Deselect(Bitmap* bitmap);

    bool m_created = false;
    Bitmap m_stockBitmap;
    Bitmap* m_bitmap = nullptr;
};

}  // namespace platform
