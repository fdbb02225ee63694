#include "app/DisplayEnvironment.h"

#include <QList>

bool DisplayIsMissing(const QByteArray& qpaPlatform, const QByteArray& display, const QByteArray& waylandDisplay)
{
    if (!display.isEmpty() || !waylandDisplay.isEmpty())
        return false;
    // Every platform Qt would try in turn must be one that talks to a server.
    for (const QByteArray& entry : qpaPlatform.split(';')) {
        const QByteArray name = entry.split(':').front().trimmed();
        if (!name.isEmpty() && name != "xcb" && !name.startsWith("wayland"))
            return false;
    }
    return true;
}
