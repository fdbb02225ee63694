#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class CAboutDlg;
}

// Dialog IDD_ABOUTBOX: the icon, the program's name and OK. Made anew for
// each showing; OK, Enter, Esc and the close box all close it.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    int DoModal();

private:
    void ApplyDialogUnits();

    std::unique_ptr<Ui::CAboutDlg> m_ui;
};
