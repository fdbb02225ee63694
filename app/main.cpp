#include <QApplication>

#include "app/CRezonixApp.h"

// Exit status: 0 for a run that ended normally, also one the command line ended
// at once (Register, Unregister); 1 when the file it named could not be opened.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CRezonixApp theApp;
    if (!theApp.InitInstance(QApplication::arguments()))
        return theApp.StartStatus();
    const int status = QApplication::exec();
    theApp.ExitInstance();
    return status;
}
