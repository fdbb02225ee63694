#include "app/CommandLineInfo.h"

CommandLineInfo CommandLineInfo::Parse(const QStringList& args)
{
    CommandLineInfo info;
    for (const QString& arg : args) {
        // An absolute path ("/home/u/a.rzx") is a file name, not a switch: a
        // switch name never holds a further '/'.
        const bool path = arg.startsWith(QLatin1Char('/')) && arg.indexOf(QLatin1Char('/'), 1) > 0;
        if (!path && (arg.startsWith(QLatin1Char('/')) || arg.startsWith(QLatin1Char('-'))))
            info.ParseSwitch(arg.mid(1));
        else
            info.ParseArgument(arg);
    }
    // A file name alone opens that file instead of a new document.
    if (info.m_nShellCommand == FileNew && !info.m_strFileName.isEmpty())
        info.m_nShellCommand = FileOpen;
    return info;
}

bool CommandLineInfo::ShowsNoWindow() const
{
    switch (m_nShellCommand) {
    case AppRegister:
    case AppUnregister:
    case FilePrint:
    case FilePrintTo:
        return true;
    case FileNew:
    case FileOpen:
    case FileDDE:
        return false;
    }
    return false;
}

void CommandLineInfo::ParseSwitch(const QString& name)
{
    const auto is = [&name](const char* other) {
        return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
    };

    // The printing and DDE switches are compared with case, the rest without.
    if (name == QLatin1String("pt"))
        m_nShellCommand = FilePrintTo;
    else if (name == QLatin1String("p"))
        m_nShellCommand = FilePrint;
    else if (name == QLatin1String("dde"))
        m_nShellCommand = FileDDE;
    else if (is("Register") || is("Regserver"))
        m_nShellCommand = AppRegister;
    else if (is("Unregister") || is("Unregserver"))
        m_nShellCommand = AppUnregister;
    else if (is("Embedding"))
        m_bRunEmbedded = true;
    else if (is("Automation"))
        m_bRunAutomated = true;
}

void CommandLineInfo::ParseArgument(const QString& arg)
{
    if (m_strFileName.isEmpty())
        m_strFileName = arg;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.isEmpty())
        m_strPrinterName = arg;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.isEmpty())
        m_strDriverName = arg;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.isEmpty())
        m_strPortName = arg;
}
