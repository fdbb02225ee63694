#pragma once

#include <QPointer>
#include <QWidget>

#include "app/document/FileCommandUi.h"

// The file commands' dialogs and warning box, modal on the main window.
class QtFileCommandUi : public FileCommandUi {
public:
    explicit QtFileCommandUi(QWidget* parent = nullptr) : m_parent(parent) {}

    void SetParent(QWidget* parent) { m_parent = parent; }

    std::optional<QString> ChooseFileToOpen() override;
    std::optional<QString> ChooseFileToSaveAs(const QString& proposedName) override;
    void ReportFailure(const QString& text) override;

private:
    QPointer<QWidget> m_parent;
};
