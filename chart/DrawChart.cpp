#include "chart/DrawChart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "chart/AmplitudeScale.h"
#include "chart/ChartContent.h"
#include "chart/ChartFont.h"
#include "chart/DesignOverlay.h"
#include "chart/LabelSpread.h"
#include "model/ResponseModel.h"
#include "chart/ResponseToY.h"
#include "chart/SelectionRestorer.h"
#include "params/ParameterToNumber.h"
#include "platform/text/AnsiText.h"
#include "platform/text/NumberFormat.h"
#include "platform/gdi/VectorState.h"

using namespace platform;

namespace {

// Placement of the chart in its picture, in 0.1 mm.
constexpr int kOriginFromLeft = 100;
constexpr int kOriginFromBottom = 50;
constexpr int kScaleMargins = 100;         // picture height left outside the amplitude scale

constexpr int kX1 = 1000;                  // g = 1
constexpr int kLabelGap = 10;              // labels sit 1 mm off the scales
constexpr int kUnitLabelGap = 50;          // "Частота" sits 5 mm right of g = 3
constexpr int kTickLabelClearance = 25;    // wide enough not to read as a space within a label
constexpr int kPeakLabelClearance = 3;     // 0.3 mm above the curve's vertex

constexpr int kThinPenWidth = 1;
constexpr int kThickPenWidth = 5;
constexpr int kCurvePenWidth = 3;

// "Частота" (frequency), written as UTF-8 and handed on in the ANSI code page
// like every other label.
const char* const kFrequencyWordUtf8 = "\xD0\xA7\xD0\xB0\xD1\x81\xD1\x82\xD0\xBE\xD1\x82\xD0\xB0";

int LogPosition(double v)
{
    return static_cast<int>(1000 * std::log10(v));
}

}  // namespace

void DrawChart(Surface& dc, Size sizePicture, std::string& strRatio, std::string& strQuality, std::string& strLabel,
               const ChartOverlays& overlays)
{
    // The texts are read as the window reads them, commas as points.
    const double k = NormalizeParameterText(strRatio);
    const double Q = NormalizeParameterText(strQuality);
    DrawChart(dc, sizePicture, ChartContentOf(k, Q, overlays), strLabel);
}

void DrawChart(Surface& dc, Size sizePicture, const ChartContent& content, std::string& strLabel)
{
    const int cx = sizePicture.cx;
    const int cy = sizePicture.cy;
    SelectionRestorer selection(dc);

    // The font first: every text below is measured in it.
    Font fontLabel;
    CreateChartFont(fontLabel);
    selection.SelectFont(&fontLabel);
    Pen penThin(PS_SOLID, kThinPenWidth, RGB(0, 0, 0));
    Pen penThick(PS_SOLID, kThickPenWidth, RGB(0, 0, 0));
    Pen penCurve(PS_SOLID, kCurvePenWidth, RGB(0, 0, 255));

    // From here on y grows upwards from the scales' corner; the picture is
    // cleared to white around it.
    const Size origin = dc.LPtoDP({kOriginFromLeft, cy - kOriginFromBottom});
    dc.SetViewportOrg(origin.cx, origin.cy);
    dc.PatBlt(-kOriginFromLeft, -kOriginFromBottom, cx, cy, PATCOPY);

    const int X01 = LogPosition(1);
    const int X05 = LogPosition(5);
    const int X2 = LogPosition(20);
    const int X3 = LogPosition(30);

    const ResponseSweep& sweep = content.curves.front().sweep;
    std::optional<DesignOverlay> design;
    if (content.Design())
        design.emplace(content);

    // Only gain lines grow the scale past what the curves need, so a chart
    // without them has the window's scale. The values' height matters only then.
    double highestGain = 0;
    for (const double G : content.gains)
        highestGain = std::max(highestGain, G);
    int labelHeight = 0;
    if (highestGain > kMaxUnits) {
        strLabel = "0";
        labelHeight = dc.GetTextExtent(strLabel).cy;
    }
    const AmplitudeScale scale = ChartAmplitudeScale(design ? design->Units() : sweep.nUnits, highestGain,
                                                     cy - kScaleMargins, labelHeight);
    const int n = scale.units;
    const int step = scale.step;
    const int H = scale.Height();
    const ResponseToY Y(step, cy);
    const DesignOverlay::Geometry at{step, H, X01, X3, Y, cx - kOriginFromLeft};
    const auto selectPen = [&](Pen* pen) { selection.SelectPen(pen); };

    // The capacitive side's shade, under everything else.
    if (design)
        design->DrawShade(dc, at);

    const auto drawResonanceLine = [&] {
        selection.SelectPen(&penThick);
        dc.MoveTo(kX1, 0);
        dc.LineTo(kX1, H);
    };

    // Every frequency label on the line of "Fr", the word for the axis last.
    const auto drawFrequencyLabels = [&] {
        const struct {
            std::string text;
            int position;
            bool centred;
            double g;
        } ticks[] = {
            {"Fr", kX1, true, 1},
            {FormatFixed(0.1, 1) + "Fr", X01, false, 0.1},
            {"0.5Fr", X05, true, 0.5},
            {"2Fr", X2, true, 2},
            {"3Fr", X3, true, 3},
        };
        // Hertz can be wider than the space between two ticks: those move
        // apart, rather than run into each other. Nothing may start left of
        // the scale, where its values are.
        std::vector<std::string> texts;
        std::vector<int> widths;
        std::vector<LabelSpan> spans;
        for (const auto& tick : ticks) {
            texts.push_back(design ? design->FrequencyLabel(tick.g, tick.text) : tick.text);
            widths.push_back(dc.GetTextExtent(texts.back()).cx);
            spans.push_back({tick.centred ? tick.position - widths.back() / 2 : tick.position,
                             widths.back() + kTickLabelClearance});
        }
        std::vector<int> lefts;
        if (design) {
            lefts = SpreadLabels(spans, X01);
        } else {
            for (const LabelSpan& span : spans)
                lefts.push_back(span.ideal);
        }
        const int labelTop = -kLabelGap;
        int rightmost = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            strLabel = texts[i];
            const Size extent = dc.GetTextExtent(strLabel);
            dc.DrawText(strLabel, Rect{lefts[i], labelTop, lefts[i] + extent.cx, labelTop - extent.cy}, DT_CENTER);
            rightmost = std::max(rightmost, lefts[i] + widths[i]);
        }
        strLabel = QStringToAnsi(QString::fromUtf8(kFrequencyWordUtf8));
        int left = X3 + kUnitLabelGap;
        // Hertz are wider than multiples of Fr: the word keeps clear of the last one.
        if (design)
            left = std::max(left, rightmost + kTickLabelClearance);
        const Size extent = dc.GetTextExtent(strLabel);
        dc.DrawText(strLabel, Rect{left, labelTop, left + extent.cx, labelTop - extent.cy}, DT_CENTER);
    };

    // Thick lines with their values: every half unit, sparser on a scale
    // grown for a high gain line.
    const auto drawAmplitudeScale = [&](bool lines, bool labels) {
        for (int i = 0; i <= 2 * n; i += scale.labelHalves) {
            const int y = i * step;
            if (lines) {
                dc.MoveTo(X01, y);
                dc.LineTo(X3, y);
            }
            if (labels) {
                strLabel = scale.Label(i);
                const Size extent = dc.GetTextExtent(strLabel);
                const int top = y + extent.cy / 2;
                dc.DrawText(strLabel, Rect{X01 - extent.cx - kLabelGap, top, X01 - kLabelGap, top - extent.cy},
                            DT_CENTER);
            }
        }
    };

    const auto drawGrid = [&] {
        // Thin lines across, between and on the thick ones.
        selection.SelectPen(&penThin);
        const int fineLines = (2 * n / scale.labelHalves) * scale.fineSplit;
        for (int m = 0; m <= fineLines; ++m) {
            const int y = (m * scale.labelHalves * step) / scale.fineSplit;
            dc.MoveTo(X01, y);
            dc.LineTo(X3, y);
        }

        // Upright at g = 0.1, 0.2 ... 1, then at 1, 2 and 3 again.
        for (double S = 1; S <= 10; S += 1) {
            const int x = LogPosition(S);
            dc.MoveTo(x, 0);
            dc.LineTo(x, H);
        }
        for (double S = 1; S <= 3; S += 1) {
            const int x = kX1 + LogPosition(S);
            dc.MoveTo(x, 0);
            dc.LineTo(x, H);
        }
    };

    // Through every sample, starting with a line of no length to the first.
    const auto drawCurve = [&] {
        selection.SelectPen(&penCurve);
        ClearUpperVectorState();
        if (design && content.scaleTop) {
            std::vector<Point> points;
            points.reserve(sweep.samples.size());
            for (const ResponseSample& sample : sweep.samples)
                points.push_back({FreqToX(sample.g), Y(sample.h)});
            design->DrawCurveLine(dc, points, at);
            return;
        }
        dc.MoveTo(FreqToX(sweep.samples.front().g), Y(sweep.samples.front().h));
        for (const ResponseSample& sample : sweep.samples)
            dc.LineTo(FreqToX(sample.g), Y(sample.h));
    };

    // Above the curve's vertex; without a peak there is nothing to name.
    const auto drawPeakLabel = [&] {
        if (!sweep.bPeakFound)
            return;
        strLabel = " Fmin = " + FormatFixed(sweep.dPeakFreq, 3) + "Fr ";
        const Size extent = dc.GetTextExtent(strLabel);
        const int left = FreqToX(sweep.dPeakFreq) - extent.cx / 2;
        const int bottom = Y(sweep.dPeakResponse) + kPeakLabelClearance;
        dc.DrawText(strLabel, Rect{left, bottom + extent.cy, left + extent.cx, bottom}, DT_CENTER);
    };

    if (!design) {
        drawResonanceLine();
        drawFrequencyLabels();
        drawAmplitudeScale(true, true);
        drawGrid();
        drawCurve();
        drawPeakLabel();
    } else {
        // Every line first, then every text, so no curve, shade or gain line
        // of the design is drawn over a label.
        drawResonanceLine();
        drawAmplitudeScale(true, false);
        drawGrid();
        // The zero-phase boundaries over the grid, under the curves.
        design->DrawBoundary(dc, selectPen, at);
        design->DrawExactBoundary(dc, selectPen, at);
        // The exact curves under the first-harmonic ones, which stay visible where both agree.
        design->DrawExactCurves(dc, selectPen, at);
        drawCurve();
        design->DrawMoreCurves(dc, selectPen, at);
        // A family, a curve beside its exact one, or operating points with their labels mark each
        // peak and name them in the legend instead.
        const bool peakMarks = design->HasFamily() || content.exact || !content.marks.empty();
        if (peakMarks) {
            design->DrawPeakMarks(dc, selectPen, at);
            design->DrawExactPeakMarks(dc, selectPen, at);
        }
        design->DrawZvsEdges(dc, selectPen, at);
        design->DrawGainLines(dc, selectPen, at);
        design->DrawMarks(dc, selectPen, at);

        drawFrequencyLabels();
        drawAmplitudeScale(false, true);
        if (!peakMarks)
            drawPeakLabel();
        design->DrawGainLabels(dc, selectPen, at, strLabel);
        design->DrawMarkLabels(dc, selectPen, at, strLabel);
        design->DrawLegend(dc, selectPen, at, strLabel);
    }

    // The caller's surface gets back its own pen and font, and the current
    // position its start.
    dc.MoveTo(0, 0);
    selection.Restore();
    fontLabel.DeleteObject();
    penThin.DeleteObject();
    penThick.DeleteObject();
    penCurve.DeleteObject();
}
