/*
 * Turns a screen's logical size, scale and logical dpi into device capabilities; the QScreen
 * overload only gathers the numbers for the arithmetic one.
 */
#include "app/view/ScreenDeviceCaps.h"

#include <cmath>

#include <QScreen>

namespace {

constexpr double kMillimetresPerInch = 25.4;

int Millimetres(int logicalPixels, double logicalDpi)
{
    return static_cast<int>(std::lround(logicalPixels * kMillimetresPerInch / logicalDpi));
}

}  // namespace

platform::DeviceCaps ScreenDeviceCaps(const QScreen* screen)
{
    if (!screen)
        return {};
    return ScreenDeviceCaps(screen->size().width(), screen->size().height(), screen->devicePixelRatio(),
                            screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
}

platform::DeviceCaps ScreenDeviceCaps(int width, int height, double pixelRatio, double dpiX, double dpiY)
{
    platform::DeviceCaps caps;
    caps.horzRes = static_cast<int>(std::lround(width * pixelRatio));
    caps.vertRes = static_cast<int>(std::lround(height * pixelRatio));
    // The logical width goes with the logical dpi: taking horzRes here would double the
    // millimetres at a pixel ratio of 2. 1080 pixels at 96 dpi are 285.75 mm, rounded to 286.
    caps.horzSize = Millimetres(width, dpiX);
    caps.vertSize = Millimetres(height, dpiY);
    return caps;
}
