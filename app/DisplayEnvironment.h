#pragma once

#include <QByteArray>

// Whether the windowing platform Qt would load needs a display server that the
// environment does not name. qpaPlatform is QT_QPA_PLATFORM ("xcb",
// "wayland;xcb", "offscreen", "xcb:option" ...; empty: Qt's default, which
// needs one); display and waylandDisplay are DISPLAY and WAYLAND_DISPLAY.
bool DisplayIsMissing(const QByteArray& qpaPlatform, const QByteArray& display, const QByteArray& waylandDisplay);
