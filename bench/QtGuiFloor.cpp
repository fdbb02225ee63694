// The floor under any chart file drawn with Qt GUI: load its libraries, start
// the platform the exporter uses, draw one label into a 1000 x 500 picture and
// leave, writing nothing. bench/export.sh times it beside rezonix-plot, so
// what the exporter adds to Qt's own cost shows.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
    QGuiApplication app(argc, argv);
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.drawText(40, 480, QStringLiteral("1Fr"));
    painter.end();
    return picture.pixel(0, 0) == qRgb(255, 255, 255) ? 0 : 1;
}
