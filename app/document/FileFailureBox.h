#pragma once

#include <memory>

#include <QString>

class QMessageBox;
class QWidget;

// The warning box of a failed file command: caption "Vexel", exclamation
// icon, one OK button.
std::unique_ptr<QMessageBox> MakeFileFailureBox(QWidget* parent, const QString& text);

// Shows that box modally and returns when the user closes it.
void ShowFileFailureBox(QWidget* parent, const QString& text);
