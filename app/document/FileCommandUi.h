#pragma once

#include <optional>

#include <QString>

// The questions and reports of the file commands. The commands ask through
// this, so tests can answer without a real dialog.
class FileCommandUi {
public:
    virtual ~FileCommandUi() = default;

    // The full path of the file to open; nothing on Cancel.
    virtual std::optional<QString> ChooseFileToOpen() = 0;

    // The full path to save under; nothing on Cancel.
    virtual std::optional<QString> ChooseFileToSaveAs(const QString& proposedName) = 0;

    // A failed command, in the warning box.
    virtual void ReportFailure(const QString& text) = 0;
};
