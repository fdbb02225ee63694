#include "app/print/PrintQueue.h"

#include "app/print/CupsLibrary.h"

namespace PrintQueue {

namespace {

struct QueueName {
    QByteArray name;
    QByteArray instance;
};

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
    cups_dest_t* dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, queue.name.constData(),
                                         queue.instance.isEmpty() ? nullptr : queue.instance.constData());
    if (!dest)
        return Status::Missing;
    const char* accepting = cups->getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    // A queue that does not say is taken at its word that it prints.
    const bool refusing = accepting && qstrcmp(accepting, "false") == 0;
    cups->freeDests(1, dest);
    return refusing ? Status::Refusing : Status::Accepting;
}

bool LastJobTaken()
{
    const CupsLibrary* cups = CupsLibrary::Get();
    return !cups || cups->lastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

bool CancelHeldJob(const QString& printerName, const QString& title)
{
    const CupsLibrary* cups = CupsLibrary::Get();
    if (!cups)
        return false;
    const QueueName queue = Split(printerName);
    cups_job_t* jobs = nullptr;
    const int count = cups->getJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.name.constData(), 1, CUPS_WHICHJOBS_ACTIVE);
    int newest = 0;
    const QByteArray wanted = title.toLocal8Bit();
    for (int i = 0; i < count; ++i) {
        if (jobs[i].state == IPP_JSTATE_HELD && wanted == jobs[i].title && jobs[i].id > newest)
            newest = jobs[i].id;
    }
    cups->freeJobs(count, jobs);
    return newest > 0 && cups->cancelJob2(CUPS_HTTP_DEFAULT, queue.name.constData(), newest, 0) == IPP_STATUS_OK;
}

}  // namespace PrintQueue
