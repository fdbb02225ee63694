#pragma once

#include "model/OperatingMap.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Surface.h"

// Where the operating map's plot stands in its picture and what its scales
// span, for whoever marks more on it or checks it. The plot is left, top,
// right, bottom in logical units from the picture's bottom-left corner, y up;
// all zero when the picture had no room for it.
struct OperatingMapFrame {
    platform::Rect plot;
    double vinLo = 0;  // V at the plot's left and right
    double vinHi = 0;
    double fLoHz = 0;  // at its bottom and top
    double fHiHz = 0;
};

// Draws the operating map into a picture of sizePicture logical units (0.1 mm,
// y up) on dc, which must be in MM_ISOTROPIC: clears it, puts the viewport
// origin on its bottom-left corner, then draws fs in kHz over Vin in V with
// round scales, one line per load (exact thick and solid, FHA thin and
// dashed, in the load's colour), the stretches without ZVS hatched, fmin and
// fmax as labelled lines with the frequencies outside them shaded, the
// corners as named dots, and a legend. Texts are in English. A point without
// a frequency breaks its line; whatever lies off the scales is cut at the
// plot's edge, and nothing is drawn outside the picture. The surface gets
// back its pen and font.
OperatingMapFrame DrawOperatingMap(platform::Surface& dc, platform::Size sizePicture, const OperatingMap& map);
