#pragma once

#include <QString>

// How many pages the preview shows side by side: one at the start of a run,
// then whatever the preview's one/two-page button last chose. Written to the
// profile at exit, and only if it was switched.
class CPreviewPages {
public:
    int Count() const { return m_nNumPreviewPages; }
    bool WasSwitched() const { return m_bSwitched; }
    void Switch(int pages);

    // At the application's exit. A failed write is ignored: it must never
    // disturb the exit.
    void WriteAtExit() const;
    void WriteAtExit(const QString& profilePath) const;

    // "<executable name>.INI" in the user's configuration folder.
    static QString ProfilePath();

private:
    int m_nNumPreviewPages = 1;
    bool m_bSwitched = false;
};
