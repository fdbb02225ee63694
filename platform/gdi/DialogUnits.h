#pragma once

#include <QFont>
#include <QRect>

namespace platform {

// The font dialog templates are laid out in: "MS Shell Dlg", 8 points. On Linux
// Liberation Sans has the metrics of the Windows sans-serif faces, so the
// templates' texts fit their rectangles.
QFont DialogTemplateFont();

// Dialog units to pixels: a quarter of the font's average character width
// across, an eighth of its height down, rounded to the nearest pixel as the
// dialog manager does.
QRect DialogUnitsToPixels(const QRect& units, const QFont& font);

}  // namespace platform
