#pragma once

#include <functional>

#include <QString>
#include <QtGlobal>

// Watches Qt while QApplication connects to the display. A display that cannot
// be reached (a DISPLAY naming no server, a WAYLAND_DISPLAY with no compositor)
// makes Qt end the process with its fatal "no platform plugin" message: here
// that calls onUnreachable instead, which must not return. Qt's messages of
// the connection wait meanwhile and are passed on once it has succeeded, so an
// unreachable display costs no more than the caller's own line.
class PlatformConnectGuard {
public:
    explicit PlatformConnectGuard(std::function<void()> onUnreachable);
    ~PlatformConnectGuard();

    PlatformConnectGuard(const PlatformConnectGuard&) = delete;
    PlatformConnectGuard& operator=(const PlatformConnectGuard&) = delete;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
};
