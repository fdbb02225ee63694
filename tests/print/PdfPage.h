#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

// What poppler-utils read from a printed PDF.
struct PdfImage {
    int width = 0;   // pixels
    int height = 0;
    double widthMm = 0;
    double heightMm = 0;
    QString encoding;
};

int PdfPageCount(const QString& pdf);
QString PdfTitle(const QString& pdf);
QList<PdfImage> PdfImages(const QString& pdf);
// Where page 1's first image is drawn, in millimetres from the page's top-left
// corner, to about 0.1 mm; empty when there is none. Finer than the whole
// pixels per inch that PdfImages works from.
QRectF PdfImagePlace(const QString& pdf);
// Page 1 rendered at 10 pixels per millimetre: the box of pixels that are not
// white, in tenths of a millimetre from the page's top-left corner.
QRect PdfInkBox(const QString& pdf);
