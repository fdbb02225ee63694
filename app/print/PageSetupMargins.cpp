#include "app/print/PageSetupMargins.h"

#include <cstdint>

namespace {

constexpr std::int64_t kHundredthsOfMillimetrePerInch = 2540;

// The product in 64 bits: a large sheet at a high resolution overflows an int
// long before the margin itself would.
int DotsToHundredthsOfMillimetre(int dots, int dotsPerInch)
{
    return static_cast<int>(dots * kHundredthsOfMillimetrePerInch / dotsPerInch);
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
