#pragma once

#include <QString>

// What CUPS itself says of a queue and of our job. Qt hides both answers: it
// falls back to another printer for a name that has gone, and it ignores the
// scheduler's reply (the new job's id or a refusal) when it hands the job over.
namespace PrintQueue {

enum class Status {
    Missing,    // no such queue (any more)
    Refusing,   // exists, but rejects new jobs
    Accepting,  // takes jobs; a stopped queue holds them until it is started
};

// Asked just before a job is started; name may carry an instance ("queue/instance").
Status Ask(const QString& printerName);

// A job of ours as the scheduler keeps it; id 0: none.
struct Job {
    int id = 0;
    int state = 0;  // ipp_jstate_t
};

// Taken just before QPrinter hands a job over (the painter's end()): the
// highest id among this user's jobs on the queue, finished ones included. Qt
// tells nobody the id of the job it creates; it is the one FindJob finds.
int LastJobId(const QString& printerName);

// The job handed over since the mark was taken: this user's, on this queue,
// with this title and an id above the mark (the lowest such). None when the
// scheduler did not take it.
Job FindJob(const QString& printerName, const QString& title, int mark);

// Cancels that job, and only it.
bool CancelJob(const QString& printerName, int id);

}  // namespace PrintQueue
