#pragma once

#include <QString>

class CPrintView;
struct CPrintInfo;

// The print command's loop, as a view relies on it: preparation, the job
// named after the document, a progress dialog with Cancel while the main
// window is disabled, and only page 1 whatever the range.
class PrintJob {
public:
    // The standard preparation: preview and direct printing take the current
    // printer (the Print dialog when there is none), printing asks first.
    static bool DoPreparePrinting(CPrintInfo& info);

    // Print (info.m_bDirect: without a dialog). Returns true when a page went out.
    static bool OnFilePrint(CPrintView& view, CPrintInfo& info, const QString& documentTitle);
};
