#include "app/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStatusTipEvent>

#include "res/AcceleratorTable.h"
#include "res/MenuTable.h"
#include "res/StringTable.h"

// The icons live in a static library: their registration must be asked for.
static void InitIconResources()
{
    Q_INIT_RESOURCE(rezonix);
}

// Icon 128 in each of its sizes, so that nothing is scaled from another.
static QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int side : {48, 32, 16})
        icon.addFile(QStringLiteral(":/icons/rezonix-%1.png").arg(side), QSize(side, side));
    return icon;
}

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    InitIconResources();
    setWindowTitle(LoadString(AFX_IDS_APP_TITLE));
    CreateActions();
    CreateMenuBar();
    CreateStatusBar();
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::Action(int id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::SetView(QWidget* view)
{
    setCentralWidget(view);
}

void CMainFrame::SetApplicationIcon()
{
    setWindowIcon(ApplicationIcon());
}

void CMainFrame::OnUpdateFrameTitle(const QString& documentTitle)
{
    const QString appTitle = LoadString(IDR_MAINFRAME).section(QLatin1Char('\n'), 0, 0);
    // Qt takes "[*]" in a title for the modified mark, and "[*][*]" for "[*]".
    QString shown = documentTitle;
    shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(shown.isEmpty() ? appTitle : appTitle + QStringLiteral(" - ") + shown);
}

QString CMainFrame::StatusText() const
{
    return m_messagePane->text();
}

// One action per command: the menu item and every key of the command share it.
void CMainFrame::CreateActions()
{
    for (const MenuEntry& entry : MainMenuEntries()) {
        if (entry.kind == MenuEntryKind::Command)
            CommandAction(entry.id, QString::fromUtf8(entry.text));
    }
    for (const int id : CommandsWithoutMenuItem())
        CommandAction(id);

    std::map<int, QList<QKeySequence>> keys;
    for (const AcceleratorEntry& accel : MainAccelerators())
        keys[accel.id].append(QKeySequence(accel.key));
    for (const auto& [id, sequences] : keys)
        Action(id)->setShortcuts(sequences);

    // Window shortcuts need the action on a widget of the window, menu or not.
    for (const auto& [id, action] : m_actions)
        addAction(action);
}

QAction* CMainFrame::CommandAction(int id, const QString& text)
{
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setStatusTip(CommandPrompt(id));
    // The text after the tab shows the key; the menu must not add it again.
    action->setShortcutVisibleInContextMenu(false);
    // Connected before any handler: the menu has closed by the time a command runs.
    connect(action, &QAction::triggered, this, &CMainFrame::ShowIdleMessage);
    m_actions[id] = action;
    return action;
}

void CMainFrame::CreateMenuBar()
{
    QMenu* popup = nullptr;
    for (const MenuEntry& entry : MainMenuEntries()) {
        switch (entry.kind) {
        case MenuEntryKind::Popup:
            popup = menuBar()->addMenu(QString::fromUtf8(entry.text));
            WatchMenu(popup);
            break;
        case MenuEntryKind::EndPopup:
            popup = nullptr;
            break;
        case MenuEntryKind::Separator:
            popup->addSeparator();
            break;
        case MenuEntryKind::Command:
            if (popup)
                popup->addAction(Action(entry.id));
            else
                menuBar()->addAction(Action(entry.id));
            break;
        }
    }
    menuBar()->installEventFilter(this);
}

void CMainFrame::CreateStatusBar()
{
    m_wndStatusBar = statusBar();
    m_messagePane = new QLabel(m_wndStatusBar);
    m_wndStatusBar->addWidget(m_messagePane, 1);
    ShowIdleMessage();
}

// Queued: a closing menu clears its highlighted item's prompt after it says so.
void CMainFrame::WatchMenu(QMenu* menu)
{
    connect(menu, &QMenu::aboutToHide, this, &CMainFrame::ShowIdleMessage, Qt::QueuedConnection);
    menu->installEventFilter(this);
}

// The mouse on a separator highlights nothing and empties the pane. Qt 6.4
// lets go of the item there itself; Qt 6.8 keeps the last one highlighted.
void CMainFrame::LeaveItemForSeparator(QMenu* menu, const QPoint& at)
{
    const QAction* under = menu->actionAt(at);
    QAction* active = menu->activeAction();
    if (!under || !under->isSeparator() || !active || active->menu())
        return;
    menu->setActiveAction(nullptr);
    SetMessageText(QString());
}

void CMainFrame::SetMessageText(const QString& text)
{
    m_messagePane->setText(text);
}

void CMainFrame::ShowIdleMessage()
{
    SetMessageText(LoadString(AFX_IDS_IDLEMESSAGE));
}

// A highlighted item shows its prompt, empty ones included (separators, popup
// titles, "Параметры"); the pane is ours, not the status bar's temporary message.
bool CMainFrame::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        SetMessageText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// A menu's mouse moves, before the menu takes them; and the menu bar letting go
// without a menu closing: the mouse passed over it, or Esc or Alt ended its
// keyboard mode, looked at once the bar has handled the event.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (auto* menu = qobject_cast<QMenu*>(watched))
            LeaveItemForSeparator(menu, static_cast<QMouseEvent*>(event)->position().toPoint());
    }
    if (watched == menuBar()) {
        switch (event->type()) {
        case QEvent::Leave:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::FocusOut:
            QMetaObject::invokeMethod(this, &CMainFrame::ShowIdleMessageIfMenusClosed, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::ShowIdleMessageIfMenusClosed()
{
    if (!QApplication::activePopupWidget() && !menuBar()->activeAction())
        ShowIdleMessage();
}
