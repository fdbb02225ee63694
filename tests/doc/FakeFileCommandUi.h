#pragma once

#include <deque>
#include <optional>

#include <QString>
#include <QStringList>

#include "app/document/FileCommandUi.h"

// Answers the file dialogs from a list and keeps what was shown, so a test
// can walk a command without a real dialog. An unexpected dialog is
// cancelled and remembered.
class FakeFileCommandUi : public FileCommandUi {
public:
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAsAnswers;
    int openDialogs = 0;
    QStringList saveAsProposals;
    QStringList reports;

    std::optional<QString> ChooseFileToOpen() override
    {
        ++openDialogs;
        return Next(openAnswers);
    }

    std::optional<QString> ChooseFileToSaveAs(const QString& proposedName) override
    {
        saveAsProposals << proposedName;
        return Next(saveAsAnswers);
    }

    void ReportFailure(const QString& text) override { reports << text; }

private:
    static std::optional<QString> Next(std::deque<std::optional<QString>>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        const bool bCancel = !answers.front().has_value();
        const QString name = answers.front().value_or(QString());
        answers.pop_front();
        if (bCancel)
            return std::nullopt;
        return name;
    }
};
