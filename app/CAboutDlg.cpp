#include "app/CAboutDlg.h"

#include <QIcon>

#include "platform/gdi/DialogUnits.h"
#include "res/StringTable.h"
#include "ui_about.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CAboutDlg>())
{
    m_ui->setupUi(this);
    setFont(platform::DialogTemplateFont());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ApplyDialogUnits();
}

CAboutDlg::~CAboutDlg() = default;

// Centred on the parent (the main window) by QDialog itself.
int CAboutDlg::DoModal()
{
    return exec() == QDialog::Accepted ? 1 : 2;
}

void CAboutDlg::ApplyDialogUnits()
{
    for (QWidget* child : {static_cast<QWidget*>(m_ui->iconLabel), static_cast<QWidget*>(m_ui->nameLabel),
                           static_cast<QWidget*>(m_ui->okButton)})
        child->setGeometry(platform::DialogUnitsToPixels(child->geometry(), font()));
    // The icon keeps its own 32 pixels, as a static icon control does.
    m_ui->iconLabel->resize(m_ui->iconLabel->pixmap().size().expandedTo(m_ui->iconLabel->size()));
    // The name's control is narrow; let its text show whole.
    m_ui->nameLabel->adjustSize();
    setFixedSize(platform::DialogUnitsToPixels(QRect(0, 0, 160, 50), font()).size());
}
