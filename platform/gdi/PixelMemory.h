#pragma once

#include <QImage>

namespace platform {

// Pixels for a large picture. Each 4 KiB page of fresh memory costs a page
// fault when first drawn on, and a window-sized picture has thousands of them:
// enough to be felt at start-up. Large pictures therefore ask for huge pages,
// and for all pages at once, where the system offers either.
class PixelMemory {
public:
    // A width x height image on such memory (small ones as Qt allocates them);
    // a null image when there is no memory for it.
    static QImage NewImage(int width, int height, QImage::Format format);
};

}  // namespace platform
