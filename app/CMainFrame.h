#pragma once

#include <map>

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QPoint;
class QStatusBar;

// The main window: menu 128, accelerators 128, a one-pane status bar and the
// caption "Vexel - <document>". The view becomes its central widget; the
// commands' handlers are connected by their owners, found by command id.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The action carrying a command id, or nullptr.
    QAction* Action(int id) const;

    void SetView(QWidget* view);

    // Icon 128. Decoding its images first loads Qt's image format plugins, a
    // few milliseconds the first picture need not wait for: the application
    // sets it once that picture is drawn.
    void SetApplicationIcon();

    // "Vexel" alone until a document arrives, then "Vexel - <title>".
    void OnUpdateFrameTitle(const QString& documentTitle);

    // The one status pane's text.
    QString StatusText() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenuBar();
    void CreateStatusBar();
    QAction* CommandAction(int id, const QString& text = {});
    void WatchMenu(QMenu* menu);
    void LeaveItemForSeparator(QMenu* menu, const QPoint& at);
    void SetMessageText(const QString& text);
    void ShowIdleMessage();
    void ShowIdleMessageIfMenusClosed();

    std::map<int, QAction*> m_actions;
    QStatusBar* m_wndStatusBar = nullptr;
    QLabel* m_messagePane = nullptr;
};
