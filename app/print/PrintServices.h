#pragma once

#include <functional>
#include <optional>

#include <QString>

class CPreviewPages;
class CPrinterSettings;
class PrintDialogs;

// What a view's print commands take from the application: the printer
// settings they share, the preview's page count, the dialogs they show and
// the title a job is named after.
struct PrintServices {
    CPrinterSettings* m_pSettings = nullptr;
    CPreviewPages* m_pPreviewPages = nullptr;
    PrintDialogs* m_pDialogs = nullptr;
    std::function<QString()> documentTitle;
    // Set only for the command line's "pt": the queue a direct print goes to,
    // empty when the command line named none.
    std::optional<QString> m_strPrinterName;
};
