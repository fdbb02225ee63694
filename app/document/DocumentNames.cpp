/*
 * Works on names as text, asking the system only for the current folder, so the file need not
 * exist.
 */
#include "app/document/DocumentNames.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "platform/files/FileNameBytes.h"

QString DocumentFullPath(const QString& name)
{
    // The folder's own bytes: Qt's name for it loses any that are not UTF-8.
    if (name.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(name);
    // From /home/u, "../a.txt" becomes "/home/a.txt".
    return QDir::cleanPath(platform::CurrentFolderName() + QLatin1Char('/') + name);
}

QString DocumentFileTitle(const QString& fullPath)
{
    return QFileInfo(fullPath).fileName();
}

QString ProposedSaveAsName(const QString& pathName, const QString& title)
{
    if (!pathName.isEmpty())
        return pathName;
    // Without a separator the whole title stays; "a:b" gives "a", ":b" an empty name.
    const auto cut = std::find_if(title.begin(), title.end(), [](QChar c) {
        return c == QLatin1Char(':') || c == QLatin1Char('/') || c == QLatin1Char('\\');
    });
    return title.left(cut - title.begin());
}

bool IsSameDocumentPath(const QString& fullPath, const QString& documentPath)
{
    // Two empty paths do not match: a document without a file is no file's document.
    return !documentPath.isEmpty() && fullPath == documentPath;
}
