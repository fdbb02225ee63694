#include "app/MaximisedStart.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kWindowManagerGraceMs = 3000;

}  // namespace

MaximisedStart::MaximisedStart(QWidget* window, std::function<void()> onMaximised)
    : QObject(window), m_window(window), m_onMaximised(std::move(onMaximised))
{
}

void MaximisedStart::Show()
{
    // Exposure is told to the native window, sizes to the widget.
    m_window->winId();
    m_window->installEventFilter(this);
    m_window->windowHandle()->installEventFilter(this);
    m_window->showMaximized();
    QTimer::singleShot(kWindowManagerGraceMs, this, &MaximisedStart::Finish);
    Check();
}

// The frame sees its resize before its layout has placed the children, so the
// size is looked at once the event has been handled.
bool MaximisedStart::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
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

void MaximisedStart::Check()
{
    if (IsAtMaximisedSize())
        Finish();
}

bool MaximisedStart::IsAtMaximisedSize() const
{
    const QWindow* handle = m_window->windowHandle();
    if (!m_window->isVisible() || !m_window->isMaximized() || !handle || !handle->isExposed())
        return false;
    const QScreen* screen = m_window->screen();
    return screen && m_window->frameGeometry().size() == screen->availableGeometry().size();
}

void MaximisedStart::Finish()
{
    if (m_done)
        return;
    m_done = true;
    m_window->removeEventFilter(this);
    if (QWindow* handle = m_window->windowHandle())
        handle->removeEventFilter(this);
    m_onMaximised();
}
