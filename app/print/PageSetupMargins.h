#pragma once

#include <optional>

#include "app/print/PrinterDeviceCaps.h"

// Margins in hundredths of a millimetre.
struct PageMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const PageMargins&, const PageMargins&) = default;
};

// The printer's unprintable margins: dots x 2540 / dots per inch, product
// first, rounded up to whole hundredths so that no margin is smaller than the
// unprintable area. Nothing when a resolution is not known.
std::optional<PageMargins> UnprintableMargins(const PrinterDeviceCaps& caps);
