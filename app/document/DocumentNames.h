#pragma once

#include <QString>

// How a document is named: its full path, its title, and the name Save As
// proposes.

// The full path of a name given by the user or on the command line, relative
// names taken from the current folder. Symbolic links are kept as named.
QString DocumentFullPath(const QString& name);

// The title a file gives its document: the file name with its extension, as
// Linux desktops show it.
QString DocumentFileTitle(const QString& fullPath);

// Save As proposes the document's path, or for a document without one its
// title cut before the first ':', '/' or '\', which could not stand in a file
// name. No extension is added.
QString ProposedSaveAsName(const QString& pathName, const QString& title);

// Whether two full paths name the document's own file. Compared with case:
// on Linux "a" and "A" are two different files.
bool IsSameDocumentPath(const QString& fullPath, const QString& documentPath);
