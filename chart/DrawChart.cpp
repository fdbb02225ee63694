#include "chart/DrawChart.h"

#include <cmath>

#include "chart/ResponseModel.h"
#include "params/NormalizeDecimalPoint.h"
#include "params/ParameterToNumber.h"
#include "platform/NumberFormat.h"

using namespace platform;

namespace {

// Placement of the chart in its picture, in 0.1 mm.
constexpr int kOriginFromLeft = 100;
constexpr int kOriginFromBottom = 50;
constexpr int kMargins = kOriginFromLeft;  // cy less what lies below the base line and above the top

constexpr int kX1 = 1000;                  // g = 1
constexpr int kLabelGap = 10;              // labels sit 1 mm off the scales
constexpr int kUnitLabelGap = 50;          // "Частота" sits 5 mm right of g = 3
constexpr int kPeakLabelClearance = 3;     // 0.3 mm above the curve's vertex
constexpr int kFineLinesPerStep = 5;

constexpr int kLabelFontHeight = 35;
constexpr int kThinPenWidth = 1;
constexpr int kThickPenWidth = 5;
constexpr int kCurvePenWidth = 3;

// "Частота" in cp1251; the surface converts it from the ANSI code page, so it
// is converted here from UTF-8 the same way every other text is.
const char* const kFrequencyWordUtf8 = "\xD0\xA7\xD0\xB0\xD1\x81\xD1\x82\xD0\xBE\xD1\x82\xD0\xB0";

int LogPosition(double v)
{
    return static_cast<int>(1000 * std::log10(v));
}

}  // namespace

void DrawChart(Surface& dc, Size sizePicture, std::string& strRatio, std::string& strQuality, std::string& strLabel)
{
    (void)dc;
    (void)sizePicture;
    (void)strRatio;
    (void)strQuality;
    (void)strLabel;
    (void)kFrequencyWordUtf8;
}
