// The end-to-end tests' eyes.
//   rezonix-screengrab FILE.png         saves the whole X screen as a PNG
//   rezonix-screengrab --ink X Y W H    prints how many pixels of that rectangle
//                                       differ from its top-left one: 0 is blank
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    if (argc == 6 && std::strcmp(argv[1], "--ink") == 0) {
        const QImage area = screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                                               std::atoi(argv[5]))
                                .toImage();
        if (area.isNull())
            return 1;
        long ink = 0;
        const QRgb blank = area.pixel(0, 0);
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                ink += area.pixel(x, y) != blank ? 1 : 0;
        std::printf("%ld\n", ink);
        return 0;
    }
    if (argc != 2)
        return 2;
    return screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
