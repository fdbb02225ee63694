#pragma once

#include <QString>

// What CUPS itself says of a queue. Qt hides both answers: it falls back to
// another printer for a name that has gone, and it ignores the scheduler's
// reply when it hands the finished job over.
namespace PrintQueue {

enum class Status {
    Missing,    // no such queue (any more)
    Refusing,   // exists, but rejects new jobs
    Accepting,  // takes jobs; a stopped queue holds them until it is started
};

// Asked just before a job is started; name may carry an instance ("queue/instance").
Status Ask(const QString& printerName);

// Right after QPrinter has handed a job to CUPS (the painter's end()): whether
// the scheduler took it.
bool LastJobTaken();

// Cancels the newest held job of this user on the queue with that title: a
// job cancelled from the progress dialog goes out held, since Qt cannot abort it.
bool CancelHeldJob(const QString& printerName, const QString& title);

}  // namespace PrintQueue
