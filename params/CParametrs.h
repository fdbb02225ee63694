#pragma once

#include <memory>
#include <string>

#include <QDialog>

namespace Ui {
class CParametrs;
}

// Dialog IDD_PARAMETERS: edits a working copy of the two parameter texts.
// The owner copies its texts in before DoModal and takes them back on IDOK.
class CParametrs : public QDialog {
    Q_OBJECT

public:
    explicit CParametrs(QWidget* parent = nullptr);
    ~CParametrs() override;

    // IDOK (1) or IDCANCEL (2). Without a parent the dialog is owned by the
    // application's active window for the time it is shown, and centred on it.
    int DoModal();

    // toMembers: edit fields -> m_strRatio, m_strQuality; otherwise the reverse.
    void DoDataExchange(bool toMembers);

    std::string m_strRatio;    // ANSI code page bytes
    std::string m_strQuality;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyDialogUnits();

    std::unique_ptr<Ui::CParametrs> m_ui;
};
