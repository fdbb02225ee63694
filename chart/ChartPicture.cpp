/*
 * Builds an off-screen picture once so it can be copied repeatedly, using the logical size that
 * creation returned.
 */
#include "chart/ChartPicture.h"

using namespace platform;

Size CreateChartPicture(MemorySurface& dcMem, Bitmap& bmpPicture, int width, int height, const DeviceCaps& screen)
{
    ReleaseChartPicture(dcMem, bmpPicture);
    dcMem.CreateCompatibleDC(screen);
    dcMem.SetMapMode(MM_ISOTROPIC);
    // Converts under the mapping mode just set, so that call must come first.
    const Size sizePicture = dcMem.DPtoLP({width, height});
    bmpPicture.CreateCompatibleBitmap(width, height);
    dcMem.SelectObject(&bmpPicture);
    return sizePicture;
}

void ReleaseChartPicture(MemorySurface& dcMem, Bitmap& bmpPicture)
{
    // Frees the bitmap from its surface before deletion.
    dcMem.DeleteDC();
    bmpPicture.DeleteObject();
}

void CopyChartPicture(Surface& target, const MemorySurface& dcMem, Size sizePicture)
{
    target.SetMapMode(MM_ISOTROPIC);
    // y points up: starting at -cy puts the top edge at 0.
    target.BitBlt(0, -sizePicture.cy, sizePicture.cx, sizePicture.cy, dcMem, -100, -50, SRCCOPY);
}
