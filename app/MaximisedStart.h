#pragma once

#include <functional>

#include <QObject>

class QWidget;

// Shows a window maximised and calls back once, when the window has reached
// its maximised size. Qt learns that size from the window manager only after
// the first show, so the first picture waits for it. A window manager that
// never maximises gets the callback after a grace period, at whatever size.
class MaximisedStart : public QObject {
    Q_OBJECT

public:
    MaximisedStart(QWidget* window, std::function<void()> onMaximised);

    void Show();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Check();
    bool IsAtMaximisedSize() const;
    void Finish();

    QWidget* m_window;
    std::function<void()> m_onMaximised;
    bool m_done = false;
};
