#include <QApplication>

#include "app/CRezonixApp.h"

// Exit status: 0 for a run that ended normally, also one the command line ended
// at once (Register, Unregister).
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CRezonixApp theApp;
    if (!theApp.InitInstance(QApplication::arguments()))
        return 0;
    const int status = QApplication::exec();
    theApp.ExitInstance();
    return status;
}
