#pragma once

#include <memory>

#include <QString>

class QFileDialog;
class QWidget;

// The Open and Save As dialogs: Qt's own widgets, whatever the desktop offers,
// so they look and behave the same everywhere, offscreen included. One filter,
// "All Files (*.*)", which matches every name (a Linux file need not have a dot).

// Open: only an existing file can be chosen; the initial name is empty.
std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* parent);

// Save As: any name in an existing folder, proposedName preselected, a
// question before an existing file is replaced, no extension added.
std::unique_ptr<QFileDialog> MakeSaveAsFileDialog(QWidget* parent, const QString& proposedName);
