/*
 * Picks the font for dialog templates and scales template rectangles to pixels by the given font's
 * metrics.
 */
#include "platform/gdi/DialogUnits.h"

#include <QFontMetrics>

namespace platform {

namespace {

int ToPixels(int units, int base, int perBase)
{
    // Adding half the divisor rounds to nearest for non-negative units: 7 units at base 6 give (42
    // + 2) / 4 = 11.
    return (units * base + perBase / 2) / perBase;
}

}  // namespace

QFont DialogTemplateFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    font.setWeight(QFont::Normal);
    return font;
}

QRect DialogUnitsToPixels(const QRect& units, const QFont& font)
{
    const QFontMetrics metrics(font);
    const int alphabetWidth =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The width of 52 letters over 26 is twice the average, so adding 1 and halving rounds it: 340
    // gives 13, then 7.
    const int baseX = (alphabetWidth / 26 + 1) / 2;
    const int baseY = metrics.height();
    return {ToPixels(units.x(), baseX, 4), ToPixels(units.y(), baseY, 8), ToPixels(units.width(), baseX, 4),
            ToPixels(units.height(), baseY, 8)};
}

}  // namespace platform
