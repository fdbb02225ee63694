#pragma once

#include <memory>

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "app/CMainFrame.h"
#include "app/CRezonixDoc.h"
#include "app/CommandLineInfo.h"
#include "app/document/SingleDocTemplate.h"
#include "chart/CRezonixView.h"

// Start-up, the command line, the commands the application owns, and the
// end of the run. Owns the document and the main window.
class CRezonixApp : public QObject {
    Q_OBJECT

public:
    explicit CRezonixApp(QObject* parent = nullptr);
    ~CRezonixApp() override;

    // args as QCoreApplication::arguments() gives them, the program first.
    // False: the run ends here, without a window, with StartStatus().
    bool InitInstance(const QStringList& args);
    // 0 for a start the command line ended at once; 1 when its file could not be opened.
    int StartStatus() const { return m_nStartStatus; }
    // Closes the document: the frame and the view go, the view saves the parameters.
    void ExitInstance();

    CMainFrame* MainFrame() const { return m_pMainWnd; }
    CRezonixDoc* Document() const { return m_pDocument; }
    CRezonixView* View() const { return m_pView; }
    const CommandLineInfo& CommandLine() const { return m_cmdInfo; }

public slots:
    void OnAppAbout();
    void OnAppExit();
    void OnFileNew();
    void OnFileOpen();
    // Print setup arrives with the printing work.
    void OnFilePrintSetup();

private:
    bool ProcessShellCommand();
    bool CreateFirstDocument();
    void ConnectCommands();

    CommandLineInfo m_cmdInfo;
    QPointer<CRezonixDoc> m_pDocument;
    QPointer<CMainFrame> m_pMainWnd;
    QPointer<CRezonixView> m_pView;
    std::unique_ptr<SingleDocTemplate> m_pDocTemplate;
    int m_nStartStatus = 0;
};
