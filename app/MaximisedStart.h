#pragma once

#include <functional>

#include <QObject>
#include <QSize>

class QWidget;

// Shows a window maximised and calls back once, when its size is the one it
// will keep, so that the first picture is drawn at that size:
// - Maximised: the window manager has maximised it. The window says it is
//   maximised, it is exposed, and its size is no longer the one it had before
//   showing (Qt learns that size only after the first show).
// - Tiled: a manager that will not maximise it has placed it: an X window
//   manager that supports no maximised state (it sizes the window before
//   mapping it), or a Wayland compositor whose first configuration gave a size
//   of its own without the maximised state (sway's tiles). At the first exposure.
// - Unmanaged: no X window manager at all; the window takes the screen's
//   available geometry itself and is drawn at its first exposure.
// - GraceOver: a manager that says nothing either way, after a grace period.
// The window's own state is asked, not the screen's work area: Wayland tells
// clients no work area, and panels make the two differ.
class MaximisedStart : public QObject {
    Q_OBJECT

public:
    enum class How { Maximised, Tiled, Unmanaged, GraceOver };

    MaximisedStart(QWidget* window, std::function<void(How)> onMaximised);

    void Show();

    static const char* Name(How how);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Check();
    bool IsExposed() const;
    bool IsMaximised() const;
    bool IsPlacedByCompositor() const;
    void Finish(How how);

    QWidget* m_window;
    std::function<void(How)> m_onMaximised;
    QSize m_restoredSize;
    bool m_bUnmanaged = false;
    bool m_bNeverMaximised = false;
    bool m_bWayland = false;
    bool m_done = false;
};
