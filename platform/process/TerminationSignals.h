#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// SIGTERM, SIGHUP and SIGINT as a Qt signal in the event loop of the thread
// that made this object. The handler itself only writes the signal's number
// into a pipe that the loop watches. A signal the process was started with
// ignored (nohup, a background job's SIGINT) stays ignored.
//
// Once one has come, a further SIGTERM or SIGINT ends the process at once, by
// that signal: whoever presses Ctrl+C twice does not want to wait. SIGHUP never
// does: it comes in pairs (from the terminal and from its shell) and right
// behind SIGTERM when a session is stopped.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    // One at a time in a process.
    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts the dispositions back as they were.
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    void Received(int signalNumber);

private:
    void ReadPipe();

    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace platform
