/*
 * Asks CUPS about a queue and its jobs, through the functions CupsLibrary supplies. LastJobId
 * gives a mark before a job is handed over, FindJob takes that mark afterwards, and CancelJob
 * takes the id FindJob returned. Nothing is remembered between calls, so the caller carries the
 * mark and the id.
 */
#include "app/print/PrintQueue.h"

#include <algorithm>

#include "app/print/CupsLibrary.h"

namespace PrintQueue {

namespace {

struct QueueName {
    QByteArray name;
    QByteArray instance;
};

// Cuts at the first slash: "office/draft" gives "office" and "draft". The job functions use only
// the name, Ask both parts.
QueueName Split(const QString& printerName)
{
    const qsizetype slash = printerName.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {printerName.toLocal8Bit(), {}};
    return {printerName.left(slash).toLocal8Bit(), printerName.mid(slash + 1).toLocal8Bit()};
}

}  // namespace

Status Ask(const QString& printerName)
{
    if (printerName.isEmpty())
        return Status::Missing;
    const CupsLibrary* cups = CupsLibrary::Get();
    // Without CUPS there is no queue to ask: Qt's answer stands.
    if (!cups)
        return Status::Accepting;
    const QueueName queue = Split(printerName);
    // CUPS expects null, not an empty string, for a queue without an instance.
    cups_dest_t* dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, queue.name.constData(),
                                         queue.instance.isEmpty() ? nullptr : queue.instance.constData());
    if (!dest)
        return Status::Missing;
    const char* accepting = cups->getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    // A queue that does not say is taken at its word that it prints.
    const bool refusing = accepting && qstrcmp(accepting, "false") == 0;
    // The option's text belongs to dest, so it has to be compared before this.
    cups->freeDests(1, dest);
    return refusing ? Status::Refusing : Status::Accepting;
}

int LastJobId(const QString& printerName)
{
    const CupsLibrary* cups = CupsLibrary::Get();
    if (!cups)
        return 0;
    const QueueName queue = Split(printerName);
    cups_job_t* jobs = nullptr;
    // A failed query counts -1, which skips the loop and leaves 0, as an empty list does.
    const int count = cups->getJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.name.constData(), 1, CUPS_WHICHJOBS_ALL);
    int last = 0;
    for (int i = 0; i < count; ++i)
        last = std::max(last, jobs[i].id);
    cups->freeJobs(count, jobs);
    return last;
}

Job FindJob(const QString& printerName, const QString& title, int mark)
{
    const CupsLibrary* cups = CupsLibrary::Get();
    if (!cups)
        return {};
    const QueueName queue = Split(printerName);
    const QByteArray wanted = title.toLocal8Bit();
    const char* user = cups->user();
    cups_job_t* jobs = nullptr;
    const int count = cups->getJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.name.constData(), 1, CUPS_WHICHJOBS_ALL);
    Job found;
    for (int i = 0; i < count; ++i) {
        const cups_job_t& job = jobs[i];
        // With mark 41 and matching jobs 40, 45 and 43, the result is 43, in whatever order they
        // are listed.
        if (job.id > mark && (found.id == 0 || job.id < found.id) && qstrcmp(job.user, user) == 0
            && wanted == job.title)
            found = {job.id, job.state};
    }
    cups->freeJobs(count, jobs);
    return found;
}

bool CancelJob(const QString& printerName, int id)
{
    const CupsLibrary* cups = CupsLibrary::Get();
    // Id 0 is FindJob's "none", but to CUPS it means the queue's current job, so it must not get
    // through.
    if (!cups || id <= 0)
        return false;
    const QueueName queue = Split(printerName);
    return cups->cancelJob2(CUPS_HTTP_DEFAULT, queue.name.constData(), id, 0) == IPP_STATUS_OK;
}

}  // namespace PrintQueue
