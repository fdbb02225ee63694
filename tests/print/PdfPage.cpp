/*
 * Reads facts from a printed PDF by running the poppler command-line programs and parsing their
 * text, XML or PNG output. Run gives the output as text and InfoField picks one field from it,
 * while the two functions that need a file let the program write into a temporary folder that goes
 * away on return. A program that gives nothing leads to an empty or zero result, not to an error
 * of its own, so callers check for that.
 */
#include "PdfPage.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Blocks for up to 60 seconds. Only standard output is returned, so a program that cannot start
// looks like one that printed nothing.
QString Run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString InfoField(const QString& pdf, const QString& field)
{
    const QStringList lines = Run(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // The colon makes the match one of the whole name: "Page" would not find "Pages:". The
        // first matching line wins.
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

}  // namespace

int PdfPageCount(const QString& pdf)
{
    // A missing field is an empty string, which toInt turns into 0.
    return InfoField(pdf, QStringLiteral("Pages")).toInt();
}

QString PdfTitle(const QString& pdf)
{
    return InfoField(pdf, QStringLiteral("Title"));
}

QList<PdfImage> PdfImages(const QString& pdf)
{
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    QList<PdfImage> images;
    const QStringList lines = Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n');
    // The first two lines are the column heads and the rule below them.
    for (const QString& line : lines.mid(2)) {
        const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Fields 12 and 13 are the pixels per inch read below, hence at least 14. Masks are listed
        // with another type and are left out.
        if (f.size() < 14 || f[2] != QLatin1String("image"))
            continue;
        PdfImage image;
        image.width = f[3].toInt();
        image.height = f[4].toInt();
        // Pixels over pixels per inch are inches: 600 pixels at 300 per inch are 2 inches, 50.8
        // mm.
        image.widthMm = image.width / f[12].toDouble() * 25.4;
        image.heightMm = image.height / f[13].toDouble() * 25.4;
        image.encoding = f[8];
        images << image;
    }
    return images;
}

QRectF PdfImagePlace(const QString& pdf)
{
    // pdftohtml gives whole units at its largest zoom; the page's width in
    // those units and in points gives their size.
    QTemporaryDir dir;
    Run(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-zoom"), QStringLiteral("3"),
                                      QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                      QStringLiteral("1"), pdf, dir.filePath(QStringLiteral("page"))});
    QFile file(dir.filePath(QStringLiteral("page.xml")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString xml = QString::fromUtf8(file.readAll());
    static const QRegularExpression pageWidth(QStringLiteral("<page [^>]*width=\"(\\d+)\""));
    static const QRegularExpression image(
        QStringLiteral("<image top=\"(-?\\d+)\" left=\"(-?\\d+)\" width=\"(\\d+)\" height=\"(\\d+)\""));
    static const QRegularExpression pointsWide(QStringLiteral("^([0-9.]+) x"));
    const QRegularExpressionMatch w = pageWidth.match(xml);
    const QRegularExpressionMatch m = image.match(xml);
    const QRegularExpressionMatch pts = pointsWide.match(InfoField(pdf, QStringLiteral("Page size")));
    // The width divides below, so 0 is turned away along with a failed match.
    if (!w.hasMatch() || !m.hasMatch() || !pts.hasMatch() || w.captured(1).toDouble() <= 0)
        return {};
    // A page 595 pt wide and 1785 units wide has a third of a point per unit, about 0.118 mm.
    const double mmPerUnit = pts.captured(1).toDouble() / w.captured(1).toDouble() * 25.4 / 72;
    // The XML puts top before left, so the second capture is x and the first is y.
    return QRectF(m.captured(2).toDouble() * mmPerUnit, m.captured(1).toDouble() * mmPerUnit,
                  m.captured(3).toDouble() * mmPerUnit, m.captured(4).toDouble() * mmPerUnit);
}

QRect PdfInkBox(const QString& pdf)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // With -singlefile the picture is named prefix.png, with no page number added, which is the
    // name loaded below.
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-f"),
                                     QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    // Starts null, and uniting a null box with a pixel gives that pixel. A blank page, or a
    // picture that did not load, has no pixels to add and leaves it null.
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}
