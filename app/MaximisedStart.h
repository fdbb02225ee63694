#pragma once

#include <functional>

#include <QObject>
#include <QSize>

class QWidget;

// Shows a window maximised and calls back once, when the window manager has
// maximised it: the window says it is maximised, it is exposed, and its size
// is no longer the one it had before showing. Qt learns that size from the
// window manager only after the first show, so the first picture waits for it.
// The window's own state is asked, not the screen's work area: Wayland tells
// clients no work area, and panels make the two differ. A window manager that
// never maximises gets the callback after a grace period, at whatever size.
class MaximisedStart : public QObject {
    Q_OBJECT

public:
    enum class How { Maximised, GraceOver };

    MaximisedStart(QWidget* window, std::function<void(How)> onMaximised);

    void Show();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Check();
    bool IsMaximised() const;
    void Finish(How how);

    QWidget* m_window;
    std::function<void(How)> m_onMaximised;
    QSize m_restoredSize;
    bool m_done = false;
};
