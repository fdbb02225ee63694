#pragma once

#include <memory>
#include <optional>

#include <QPrinter>
#include <QString>

class CPrinterSettings;
class PrintDialogs;
class QWidget;

// One print or preview job: where it prints, which pages it asks for and
// where it stands. Created at the start of the command, gone at its end.
struct CPrintInfo {
    static constexpr int kMinPage = 1;
    static constexpr int kMaxPage = 65535;

    // What the job works with.
    CPrinterSettings* m_pSettings = nullptr;
    PrintDialogs* m_pDialogs = nullptr;
    QWidget* m_pOwner = nullptr;
    std::unique_ptr<QPrinter> m_printer;  // the job's own printer, once prepared

    bool m_bPreview = false;
    bool m_bDirect = false;         // no Print dialog
    // A direct print on this queue rather than the current printer ("pt"); an
    // empty name is a queue that cannot be found, never the default one.
    std::optional<QString> m_strPrinterName;

    int m_nFromPage = kMinPage;
    int m_nToPage = kMaxPage;
    int m_nCurPage = kMinPage;
    bool m_bContinuePrinting = true;
    int m_nNumPreviewPages = 1;
};
