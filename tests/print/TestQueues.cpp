/*
 * Drives CUPS for the print tests: command line tools run as child processes to set queues up and
 * change them, while libcups calls look jobs up and cancel them. A test usually prints under a
 * UniqueTitle, finds the job by that title with FindJob, and can then follow it by id with
 * JobState. WaitForPdf watches the far end, the folder where the finished file appears.
 */
#include "TestQueues.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <cups/cups.h>

#include "PdfPage.h"

bool RunCupsTool(const QString& tool, const QStringList& args)
{
    QProcess process;
    process.start(tool, args);
    // False also when the tool cannot be started or runs past 30 seconds. The exit status comes
    // first because the exit code means nothing after a crash.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Process id and random number keep parallel test runs apart: "Reject" in process 4321 with 57
// drawn gives RezonixReject4321_57.
ScratchQueue::ScratchQueue(const char* purpose)
    : m_name(QStringLiteral("Rezonix%1%2_%3")
                 .arg(QString::fromLatin1(purpose))
                 .arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::global()->bounded(1000000)))
{
    // -E has to follow -p: there it enables the queue and lets it accept jobs, while ahead of it
    // the option asks for encryption.
    m_created = RunCupsTool(QStringLiteral("lpadmin"),
                            {QStringLiteral("-p"), m_name, QStringLiteral("-E"), QStringLiteral("-v"),
                             QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                             QStringLiteral(REZONIX_MARGINS_PPD)});
}

ScratchQueue::~ScratchQueue()
{
    // Results are ignored, so a queue the test has already removed does no harm here.
    if (m_created) {
        RunCupsTool(QStringLiteral("cancel"), {QStringLiteral("-a"), m_name});
        RunCupsTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), m_name});
    }
}

std::optional<CupsJob> FindJob(const QString& queue, const QString& title)
{
    const QByteArray name = queue.toLocal8Bit();
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ALL);
    std::optional<CupsJob> found;
    for (int i = 0; i < count; ++i) {
        // Ids grow with each job, so of 12 and 15 under one title, 15 is taken.
        if (title.toLocal8Bit() == jobs[i].title && (!found || jobs[i].id > found->id))
            found = CupsJob{jobs[i].id, jobs[i].state, {}};
    }
    cupsFreeJobs(count, jobs);
    if (!found)
        return found;

    // The job list holds only a summary; options such as number-up need this second request.
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QStringLiteral("ipp://localhost/jobs/%1").arg(found->id).toLatin1();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    // cupsDoRequest frees the request; the response is ours to delete. Without a response the loop
    // ends at once and the attributes stay empty.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    for (ipp_attribute_t* attr = ippFirstAttribute(response); attr; attr = ippNextAttribute(response)) {
        // Nameless entries only separate attribute groups.
        if (!ippGetName(attr))
            continue;
        char value[1024];
        ippAttributeString(attr, value, sizeof value);
        found->attributes[QString::fromLatin1(ippGetName(attr))] = QString::fromUtf8(value);
    }
    ippDelete(response);
    return found;
}

void CancelJob(const QString& queue, int id)
{
    // The final 0 cancels without purging, so the job can still be found as cancelled.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.toLocal8Bit().constData(), id, 0);
}

int JobState(const QString& queue, int id)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toLocal8Bit().constData(), 0, CUPS_WHICHJOBS_ALL);
    // IPP job states start at 3, so 0 cannot be mistaken for one.
    int state = 0;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id == id)
            state = jobs[i].state;
    }
    cupsFreeJobs(count, jobs);
    return state;
}

QString UniqueTitle(const char* stem)
{
    return QStringLiteral("%1%2").arg(QString::fromLatin1(stem)).arg(QRandomGenerator::global()->generate());
}

QString WaitForPdf(const QString& stem, int timeoutMs)
{
    const QString folder = QDir::homePath() + QStringLiteral("/PDF");
    QString found;
    (void)QTest::qWaitFor(
        [&] {
            const QStringList names = QDir(folder).entryList({stem + QStringLiteral("*.pdf")}, QDir::Files);
            // A file still being written has no countable page yet, so polling goes on.
            if (names.isEmpty() || PdfPageCount(folder + QLatin1Char('/') + names.front()) < 1)
                return false;
            found = folder + QLatin1Char('/') + names.front();
            return true;
        },
        timeoutMs);
    return found;
}
