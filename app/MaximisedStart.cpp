#include "app/MaximisedStart.h"

#include <optional>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "app/X11WindowManager.h"

namespace {

constexpr int kWindowManagerGraceMs = 3000;

}  // namespace

MaximisedStart::MaximisedStart(QWidget* window, std::function<void(How)> onMaximised)
    : QObject(window), m_window(window), m_onMaximised(std::move(onMaximised))
{
}

void MaximisedStart::Show()
{
    // Exposure is told to the native window, sizes to the widget.
    m_window->winId();
    m_window->installEventFilter(this);
    m_window->windowHandle()->installEventFilter(this);
    if (const std::optional<X11WindowManager> wm = X11WindowManager::Ask()) {
        m_bUnmanaged = !wm->running;
        m_bNeverMaximised = wm->running && !wm->maximises;
    }
    m_bWayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    m_restoredSize = m_window->size();
    // Nobody else will size the window: mapped at its size, it is exposed once.
    if (m_bUnmanaged)
        m_window->setGeometry(m_window->screen()->availableGeometry());
    m_window->showMaximized();
    QTimer::singleShot(kWindowManagerGraceMs, this, [this] { Finish(How::GraceOver); });
    Check();
}

// The frame sees its resize before its layout has placed the children, so the
// size is looked at once the event has been handled.
bool MaximisedStart::eventFilter(QObject* watched, QEvent* event)
{
    // An exposure comes after the sizes are settled. Decided before Qt handles
    // it, the first picture is in the very paint it brings, not in a second
    // paint and a second copy of the whole window to the screen after it.
    if (event->type() == QEvent::Expose && watched == m_window->windowHandle())
        Check();
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Expose:
    case QEvent::WindowStateChange:
        QMetaObject::invokeMethod(this, &MaximisedStart::Check, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

const char* MaximisedStart::Name(How how)
{
    switch (how) {
    case How::Maximised:
        return "maximised";
    case How::Tiled:
        return "tiled";
    case How::Unmanaged:
        return "unmanaged";
    case How::GraceOver:
        return "grace-over";
    }
    return "";
}

void MaximisedStart::Check()
{
    if (!IsExposed())
        return;
    if (m_bUnmanaged)
        Finish(How::Unmanaged);
    else if (IsMaximised())
        Finish(How::Maximised);
    else if (m_bNeverMaximised || IsPlacedByCompositor())
        Finish(How::Tiled);
}

bool MaximisedStart::IsExposed() const
{
    const QWindow* handle = m_window->windowHandle();
    return m_window->isVisible() && handle && handle->isExposed();
}

// The state is what the window system last said (asked for until it answers),
// so the size must have moved off the restored one too: that is the answer.
bool MaximisedStart::IsMaximised() const
{
    return (m_window->windowHandle()->windowStates() & Qt::WindowMaximized) && m_window->size() != m_restoredSize;
}

// A Wayland window is exposed only after the compositor's first configuration,
// which carries the maximised state if it is ever to come: a size of its own
// without that state is the compositor's final word (a tile).
bool MaximisedStart::IsPlacedByCompositor() const
{
    return m_bWayland && !(m_window->windowHandle()->windowStates() & Qt::WindowMaximized)
        && m_window->size() != m_restoredSize;
}

void MaximisedStart::Finish(How how)
{
    if (m_done)
        return;
    m_done = true;
    m_window->removeEventFilter(this);
    if (QWindow* handle = m_window->windowHandle())
        handle->removeEventFilter(this);
    m_onMaximised(how);
}
