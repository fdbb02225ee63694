#include "app/CAboutDlg.h"

#include <QFontMetrics>
#include <QIcon>

#include "res/StringTable.h"
#include "ui_about.h"

namespace {

// Dialog units: a quarter of the font's average character width across, an
// eighth of its height down.
QRect DialogUnitsToPixels(const QRect& units, const QFontMetrics& metrics)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int baseX = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    const int baseY = metrics.height();
    // Rounded to the nearest pixel, as the dialog manager does.
    const auto x = [baseX](int value) { return (value * baseX + 2) / 4; };
    const auto y = [baseY](int value) { return (value * baseY + 4) / 8; };
    return {x(units.x()), y(units.y()), x(units.width()), y(units.height())};
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CAboutDlg>())
{
    m_ui->setupUi(this);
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
    const QFontMetrics metrics(font());
    for (QWidget* child : {static_cast<QWidget*>(m_ui->iconLabel), static_cast<QWidget*>(m_ui->nameLabel),
                           static_cast<QWidget*>(m_ui->okButton)})
        child->setGeometry(DialogUnitsToPixels(child->geometry(), metrics));
    // The icon keeps its own 32 pixels, as a static icon control does.
    m_ui->iconLabel->resize(m_ui->iconLabel->pixmap().size().expandedTo(m_ui->iconLabel->size()));
    // The name's control is narrow; let its text show whole.
    m_ui->nameLabel->adjustSize();
    setFixedSize(DialogUnitsToPixels(QRect(0, 0, 160, 50), metrics).size());
}
