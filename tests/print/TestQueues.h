#pragma once

#include <map>
#include <optional>

#include <QString>
#include <QStringList>

// The CUPS queues the print tests use: "PDF" and "PDFMargins" from
// scripts/start-cups.sh, and queues of a test's own for what must not happen
// to the shared ones (rejecting jobs, being removed).
inline const QString kMarginsQueue = QStringLiteral("PDFMargins");

// Runs a CUPS command line tool (lpadmin, cupsreject...); true when it succeeded.
bool RunCupsTool(const QString& tool, const QStringList& args);

// A cups-pdf queue of the test's own, with the margins printer's PPD, removed
// at the end unless the test removed it first.
class ScratchQueue {
public:
    explicit ScratchQueue(const char* purpose);
    ~ScratchQueue();
    ScratchQueue(const ScratchQueue&) = delete;
    ScratchQueue& operator=(const ScratchQueue&) = delete;

    const QString& Name() const { return m_name; }
    bool Created() const { return m_created; }

private:
    QString m_name;
    bool m_created = false;
};

// A job as CUPS keeps it: its id, its state and its attributes as text.
struct CupsJob {
    int id = 0;
    int state = 0;  // ipp_jstate_t
    std::map<QString, QString> attributes;
};

// The newest job with that title on the queue, finished ones included.
std::optional<CupsJob> FindJob(const QString& queue, const QString& title);
void CancelJob(const QString& queue, int id);
// The state of the job with that id on the queue; 0 when there is none.
int JobState(const QString& queue, int id);

// A title no other test or helper prints under.
QString UniqueTitle(const char* stem);

// The queue's PDF under $HOME/PDF whose name starts with stem, once it is
// whole; empty when none came within the time.
QString WaitForPdf(const QString& stem, int timeoutMs = 60000);
