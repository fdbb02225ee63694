#pragma once

#include "platform/gdi/DeviceCaps.h"

class QScreen;

// The screen's nominal resolution: its size in device pixels, and that size in
// millimetres at the screen's logical dots per inch (1920 px at 96 dpi is
// 508 mm), whatever the monitor's physical size claims.
platform::DeviceCaps ScreenDeviceCaps(const QScreen* screen);

// The same from the screen's numbers: its size in logical pixels, its device
// pixel ratio and its logical dots per inch.
platform::DeviceCaps ScreenDeviceCaps(int width, int height, double pixelRatio, double dpiX, double dpiY);
