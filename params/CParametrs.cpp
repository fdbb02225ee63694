#include "params/CParametrs.h"

#include <algorithm>
#include <climits>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>

#include "params/ParameterDefaults.h"
#include "platform/text/AnsiText.h"
#include "platform/gdi/DialogUnits.h"
#include "res/ResourceIds.h"
#include "ui_parameters.h"

namespace {

// Without a parent the main window owns the dialog, as the framework chooses.
QWidget* DefaultOwner(const QWidget* dialog)
{
    // Just after a showing the dialog itself may still count as the active window.
    if (QWidget* active = QApplication::activeWindow(); active && active != dialog)
        return active;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(top) && top->isVisible())
            return top;
    }
    return nullptr;
}

}  // namespace

CParametrs::CParametrs(QWidget* parent)
    : QDialog(parent), m_strRatio(kDefaultRatio), m_strQuality(kDefaultQuality), m_ui(new Ui::CParametrs)
{
    m_ui->setupUi(this);
    // The template's own font, as the dialog manager sets it whatever the desktop's.
    setFont(platform::DialogTemplateFont());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Texts from the file may be longer than a line edit takes by default.
    m_ui->ratioEdit->setMaxLength(INT_MAX);
    m_ui->qualityEdit->setMaxLength(INT_MAX);
    ApplyDialogUnits();
}

CParametrs::~CParametrs() = default;

void CParametrs::ApplyDialogUnits()
{
    const QRect client = platform::DialogUnitsToPixels(QRect(QPoint(), geometry().size()), font());
    for (QWidget* control : {static_cast<QWidget*>(m_ui->okButton), static_cast<QWidget*>(m_ui->cancelButton),
                             static_cast<QWidget*>(m_ui->qualityLabel), static_cast<QWidget*>(m_ui->ratioLabel),
                             static_cast<QWidget*>(m_ui->ratioEdit), static_cast<QWidget*>(m_ui->qualityEdit)})
        control->setGeometry(platform::DialogUnitsToPixels(control->geometry(), font()));
    // Fonts here are a few pixels wider than the template was made for: a label
    // grows to its text rather than losing its last letter.
    for (QLabel* label : {m_ui->qualityLabel, m_ui->ratioLabel}) {
        const int room = m_ui->ratioEdit->x() - label->x();
        label->resize(std::clamp(label->sizeHint().width(), label->width(), std::max(room, label->width())),
                      label->height());
    }
    setFixedSize(client.size());
}

void CParametrs::DoDataExchange(bool toMembers)
{
    if (toMembers) {
        m_strRatio = platform::QStringToAnsi(m_ui->ratioEdit->text());
        m_strQuality = platform::QStringToAnsi(m_ui->qualityEdit->text());
        return;
    }
    // Only a changed text is set, so an unchanged field keeps its cursor and undo.
    const QString ratio = platform::AnsiToQString(m_strRatio);
    if (m_ui->ratioEdit->text() != ratio)
        m_ui->ratioEdit->setText(ratio);
    const QString quality = platform::AnsiToQString(m_strQuality);
    if (m_ui->qualityEdit->text() != quality)
        m_ui->qualityEdit->setText(quality);
}

int CParametrs::DoModal()
{
    QWidget* const ownParent = parentWidget();
    QWidget* const owner = ownParent ? ownParent : DefaultOwner(this);
    if (!ownParent && owner)
        setParent(owner, windowFlags());
    DoDataExchange(false);
    const int result = exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    // Borrowed owners are given back, so the dialog never outlives its holder's control.
    if (!ownParent && owner)
        setParent(nullptr, windowFlags());
    return result;
}

void CParametrs::accept()
{
    DoDataExchange(true);
    QDialog::accept();
}

void CParametrs::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_ui->okButton->setFocus(Qt::OtherFocusReason);
}
