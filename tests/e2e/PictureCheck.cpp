// Tells whether a picture lies pixel for pixel in a screen shot at a given
// place; on a mismatch it says how many pixels differ, and whether the picture
// lies exactly a pixel or two away instead.
#include <cstdio>
#include <cstdlib>

#include <QImage>
#include <QRect>

namespace {

// The number of differing pixels (-1: the picture does not fit there), and
// the rectangle they lie in.
long Differences(const QImage& screen, const QImage& picture, int x, int y, QRect* where = nullptr)
{
    if (x < 0 || y < 0 || x + picture.width() > screen.width() || y + picture.height() > screen.height())
        return -1;
    long count = 0;
    QRect box;
    for (int row = 0; row < picture.height(); ++row) {
        const auto* a = reinterpret_cast<const QRgb*>(screen.constScanLine(y + row)) + x;
        const auto* b = reinterpret_cast<const QRgb*>(picture.constScanLine(row));
        for (int col = 0; col < picture.width(); ++col) {
            if ((a[col] & 0xffffff) != (b[col] & 0xffffff)) {
                ++count;
                box |= QRect(col, row, 1, 1);
            }
        }
    }
    if (where)
        *where = box;
    return count;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s SCREEN.png X Y PICTURE.png\n", argv[0]);
        return 2;
    }
    const QImage screen = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    const QImage picture = QImage(QString::fromLocal8Bit(argv[4])).convertToFormat(QImage::Format_RGB32);
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    if (screen.isNull() || picture.isNull()) {
        std::fprintf(stderr, "cannot read the images\n");
        return 2;
    }
    QRect where;
    const long differences = Differences(screen, picture, x, y, &where);
    if (differences == 0)
        return 0;
    std::fprintf(stderr, "%dx%d picture at %d,%d: %ld pixels differ, from %d,%d to %d,%d of the picture\n",
                 picture.width(), picture.height(), x, y, differences, where.left(), where.top(), where.right(),
                 where.bottom());
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if ((dx || dy) && Differences(screen, picture, x + dx, y + dy) == 0)
                std::fprintf(stderr, "it lies exactly at %d,%d instead\n", x + dx, y + dy);
    return 1;
}
