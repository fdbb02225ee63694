#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for, read left to right: a switch starts with '/'
// or '-'; the first other argument is the file name and only "pt" takes more
// (printer, driver, port). A later switch overrides an earlier shell command.
// An absolute path is a file name: no switch holds a second '/'.
class CommandLineInfo {
public:
    enum ShellCommand {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
    };

    // args without the program's own name.
    static CommandLineInfo Parse(const QStringList& args);

    // Registration and the print switches end the run without showing a window.
    bool ShowsNoWindow() const;

    ShellCommand m_nShellCommand = FileNew;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;

private:
    void ParseSwitch(const QString& name);
    void ParseArgument(const QString& arg);
};
