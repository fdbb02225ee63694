#include "app/print/PageSetupMargins.h"

#include <cstdint>

namespace {

constexpr std::int64_t kHundredthsOfMillimetrePerInch = 2540;

// The product in 64 bits: a large sheet at a high resolution overflows an int
// long before the margin itself would. Rounded up, outward: a margin cut down
// to whole hundredths would lie inside the unprintable area, and the printer
// would refuse it.
int DotsToHundredthsOfMillimetre(int dots, int dotsPerInch)
{
    const std::int64_t product = dots * kHundredthsOfMillimetrePerInch;
    std::int64_t hundredths = product / dotsPerInch;
    if (product > 0 && product % dotsPerInch != 0)
        ++hundredths;
    return static_cast<int>(hundredths);
}

}  // namespace

std::optional<PageMargins> UnprintableMargins(const PrinterDeviceCaps& caps)
{
    if (caps.logPixelsX <= 0 || caps.logPixelsY <= 0)
        return std::nullopt;
    PageMargins margins;
    margins.left = DotsToHundredthsOfMillimetre(caps.physicalOffsetX, caps.logPixelsX);
    margins.right = DotsToHundredthsOfMillimetre(caps.physicalWidth - caps.physicalOffsetX - caps.horzRes,
                                                 caps.logPixelsX);
    margins.top = DotsToHundredthsOfMillimetre(caps.physicalOffsetY, caps.logPixelsY);
    margins.bottom = DotsToHundredthsOfMillimetre(caps.physicalHeight - caps.physicalOffsetY - caps.vertRes,
                                                  caps.logPixelsY);
    return margins;
}
