#include <csignal>
#include <cstdio>
#include <optional>
#include <vector>

#include <sys/prctl.h>
#include <unistd.h>

#include <QApplication>
#include <QSessionManager>
#include <QStringList>

#include "app/CRezonixApp.h"
#include "app/CommandLineInfo.h"
#include "app/DisplayEnvironment.h"
#include "app/PlatformConnectGuard.h"
#include "platform/files/FileNameBytes.h"
#include "platform/process/MessageBox.h"
#include "platform/process/TerminationSignals.h"

namespace {

void SayNoDisplay()
{
    std::fputs("rezonix: no display (DISPLAY or WAYLAND_DISPLAY) to show the window\n", stderr);
}

}  // namespace

// Exit status: 0 for a run that ended normally, also one the command line ended
// at once (Register, Unregister) or a signal ended; 1 when the file it named
// could not be opened, or the window cannot be shown for want of a display
// (none named, or none there).
int main(int argc, char** argv)
{
    // A file size limit makes a write fail with EFBIG, which is reported; the
    // signal would end the run without saving anything.
    std::signal(SIGXFSZ, SIG_IGN);
#ifdef PR_SET_THP_DISABLE
    // The window's picture on ordinary pages: a huge page is nearly always
    // memory the system has never used, which a virtual machine's host backs
    // only at its first write, 512 pages at once (8 to 17 ms for a maximised
    // picture against 2 ms for pages used before).
    ::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
#endif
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
    const bool showsNoWindow = CommandLineInfo::Parse(args.mid(1)).ShowsNoWindow();
    if (noDisplay && !showsNoWindow) {
        SayNoDisplay();
        return 1;
    }
    char platformSwitch[] = "-platform";
    char offscreen[] = "offscreen";
    std::vector<char*> qtArgv{argc > 0 ? argv[0] : programName};
    if (noDisplay)
        qtArgv.insert(qtArgv.end(), {platformSwitch, offscreen});
    int qtArgc = static_cast<int>(qtArgv.size());
    qtArgv.push_back(nullptr);

    // A display named but not there is no display either. The window's start
    // ends as above; the others start again without it, on the offscreen
    // platform (once: the second start names no display).
    std::optional<PlatformConnectGuard> connecting;
    if (!noDisplay) {
        connecting.emplace([argv, showsNoWindow] {
            const bool named = qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
            if (showsNoWindow && named) {
                ::unsetenv("DISPLAY");
                ::unsetenv("WAYLAND_DISPLAY");
                ::execv("/proc/self/exe", argv);
            }
            SayNoDisplay();
            std::fflush(stderr);
            ::_exit(1);
        });
    }
    QApplication app(qtArgc, qtArgv.data());
    connecting.reset();
    platform::SetMessageBoxesToStandardError(noDisplay);
    CRezonixApp theApp;
    // systemd's SIGTERM at logout and shutdown, a closing terminal's SIGHUP and
    // Ctrl+C end the run as Exit does, so that the parameters are saved.
    platform::TerminationSignals termination;
    QObject::connect(&termination, &platform::TerminationSignals::Received, &theApp, &CRezonixApp::OnEndSession);
    // A checkpoint, or a logout that may yet be cancelled: save and go on. The
    // session's real end quits the event loop, and the run ends below.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &theApp,
                     [&theApp](QSessionManager&) { theApp.OnCommitData(); }, Qt::DirectConnection);
    if (!theApp.InitInstance(args))
        return theApp.StartStatus();
    const int status = QApplication::exec();
    theApp.ExitInstance();
    return status;
}
