#pragma once

#include <memory>

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "app/CMainFrame.h"
#include "app/CRezonixDoc.h"
#include "app/CommandLineInfo.h"
#include "app/document/SingleDocTemplate.h"
#include "app/print/CPreviewPages.h"
#include "app/print/CPrinterSettings.h"
#include "app/print/PrintDialogs.h"
#include "app/view/CRezonixView.h"

// Start-up, the command line, the commands the application owns, and the
// end of the run. Owns the document, the main window and the printer settings
// that print, preview, print setup and page setup share.
class CRezonixApp : public QObject {
    Q_OBJECT

public:
    explicit CRezonixApp(QObject* parent = nullptr);
    ~CRezonixApp() override;

    // args as QCoreApplication::arguments() gives them, the program first.
    // False: the run ends here, without a window, with StartStatus().
    bool InitInstance(const QStringList& args);
    // 0 for a start the command line ended at once, its print included; 1 when
    // its file could not be opened or its print did not go out.
    int StartStatus() const { return m_nStartStatus; }
    // Closes a print preview, then the document: the frame and the view go, the
    // view saves the parameters. Then a failed save is reported, with no window
    // of ours left to own the box, and last the preview's page count is written
    // if it was switched. Runs once; later calls do nothing.
    void ExitInstance();

    CMainFrame* MainFrame() const { return m_pMainWnd; }
    CRezonixDoc* Document() const { return m_pDocument; }
    CRezonixView* View() const { return m_pView; }
    const CommandLineInfo& CommandLine() const { return m_cmdInfo; }
    CPrinterSettings& PrinterSettings() { return m_printerSettings; }
    CPreviewPages& PreviewPages() { return m_previewPages; }
    // Tests answer the print dialogs themselves.
    void SetPrintDialogs(std::unique_ptr<PrintDialogs> dialogs);

public slots:
    void OnAppAbout();
    void OnAppExit();
    // A termination signal: the run ends as Exit ends it, after any open modal
    // dialog has been cancelled.
    void OnEndSession();
    // The session manager's checkpoint, also sent before a logout that may yet
    // be cancelled: the parameters are saved and the run goes on.
    void OnCommitData();
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();

private:
    bool ProcessShellCommand();
    bool CreateFirstDocument();
    void GivePrintServices();
    void ShowMainWindow();
    void PrintFromCommandLine();
    void ConnectCommands();
    void OnPrintPreviewCommand();
    void EnableViewCommands(bool enable);

    CommandLineInfo m_cmdInfo;
    QPointer<CRezonixDoc> m_pDocument;
    QPointer<CMainFrame> m_pMainWnd;
    QPointer<CRezonixView> m_pView;
    std::unique_ptr<SingleDocTemplate> m_pDocTemplate;
    int m_nStartStatus = 0;
    bool m_bExited = false;
    ParameterSaveResult m_exitSave;
    CPrinterSettings m_printerSettings;
    CPreviewPages m_previewPages;
    std::unique_ptr<PrintDialogs> m_pPrintDialogs = std::make_unique<PrintDialogs>();
};
