#include <csignal>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QSessionManager>
#include <QStringList>

#include "app/CRezonixApp.h"
#include "app/CommandLineInfo.h"
#include "app/DisplayEnvironment.h"
#include "platform/FileNameBytes.h"
#include "platform/MessageBox.h"
#include "platform/TerminationSignals.h"

// Exit status: 0 for a run that ended normally, also one the command line ended
// at once (Register, Unregister) or a signal ended; 1 when the file it named
// could not be opened, or the window cannot be shown for want of a display.
int main(int argc, char** argv)
{
    // A file size limit makes a write fail with EFBIG, which is reported; the
    // signal would end the run without saving anything.
    std::signal(SIGXFSZ, SIG_IGN);
    // The command line is ours alone: Qt would take "-style", "-reverse" and
    // the like out of it, and with them a file name. It sees the program's name.
    char programName[] = "rezonix";
    // File names are bytes: one that is not UTF-8 must still name its file.
    QStringList args{argc > 0 ? platform::FileNameFromBytes(argv[0]) : QString::fromLatin1(programName)};
    for (int i = 1; i < argc; ++i)
        args << platform::FileNameFromBytes(argv[i]);

    // Registration and printing need no window, so no display either: they run
    // on Qt's offscreen platform, over ssh or from cron, and their messages go
    // to standard error. A window with no display to show it on is no start.
    const bool noDisplay =
        DisplayIsMissing(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
    if (noDisplay && !CommandLineInfo::Parse(args.mid(1)).ShowsNoWindow()) {
        std::fputs("rezonix: no display (DISPLAY or WAYLAND_DISPLAY) to show the window\n", stderr);
        return 1;
    }
    char platformSwitch[] = "-platform";
    char offscreen[] = "offscreen";
    std::vector<char*> qtArgv{argc > 0 ? argv[0] : programName};
    if (noDisplay)
        qtArgv.insert(qtArgv.end(), {platformSwitch, offscreen});
    int qtArgc = static_cast<int>(qtArgv.size());
    qtArgv.push_back(nullptr);

    QApplication app(qtArgc, qtArgv.data());
    platform::SetMessageBoxesToStandardError(noDisplay);
    CRezonixApp theApp;
    // systemd's SIGTERM at logout and shutdown, a closing terminal's SIGHUP,
    // Ctrl+C, and a session manager's logout all end the run as Exit does, so
    // that the parameters are saved.
    platform::TerminationSignals termination;
    QObject::connect(&termination, &platform::TerminationSignals::Received, &theApp, &CRezonixApp::OnEndSession);
    // Queued: the session manager gets its answer (yes, nothing to save) first.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &theApp, [&theApp](QSessionManager&) {
        QMetaObject::invokeMethod(&theApp, &CRezonixApp::OnEndSession, Qt::QueuedConnection);
    });
    if (!theApp.InitInstance(args))
        return theApp.StartStatus();
    const int status = QApplication::exec();
    theApp.ExitInstance();
    return status;
}
