#pragma once

#include <QImage>

#include "platform/gdi/Geometry.h"

namespace platform {

class MemorySurface;

// A picture's pixels (RGB32), drawn on while selected into a memory surface.
class Bitmap {
public:
    Bitmap() = default;
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    bool CreateCompatibleBitmap(int width, int height);
    // Fails while the bitmap is selected into a surface, which still draws on it.
    bool DeleteObject();
    bool IsCreated() const { return !m_image.isNull(); }

    Size GetSize() const { return {m_image.width(), m_image.height()}; }
    // The pixels, complete with everything drawn so far.
    const QImage& Image() const;

private:
    friend class MemorySurface;
    QImage m_image;
    MemorySurface* m_selectedInto = nullptr;
};

}  // namespace platform
