#include "chart/DrawChart.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QString>

#include "chart/DesignOverlay.h"
#include "chart/ResponseModel.h"
#include "chart/ResponseToY.h"
#include "params/ParameterToNumber.h"
#include "platform/AnsiText.h"
#include "platform/NumberFormat.h"
#include "platform/VectorState.h"

using namespace platform;

namespace {

// Placement of the chart in its picture, in 0.1 mm.
constexpr int kOriginFromLeft = 100;
constexpr int kOriginFromBottom = 50;
constexpr int kScaleMargins = 100;         // picture height left outside the amplitude scale

constexpr int kX1 = 1000;                  // g = 1
constexpr int kLabelGap = 10;              // labels sit 1 mm off the scales
constexpr int kUnitLabelGap = 50;          // "Частота" sits 5 mm right of g = 3
constexpr int kPeakLabelClearance = 3;     // 0.3 mm above the curve's vertex
constexpr int kFineLinesPerStep = 5;

constexpr int kLabelFontHeight = 35;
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

// Puts back what the run's first font and pen selections replaced, also when
// the run is left early.
class SelectionRestorer {
public:
    explicit SelectionRestorer(Surface& dc) : m_dc(dc) {}
    ~SelectionRestorer() { Restore(); }
    SelectionRestorer(const SelectionRestorer&) = delete;
    SelectionRestorer& operator=(const SelectionRestorer&) = delete;

    void SelectFont(Font* font)
    {
        Font* previous = m_dc.SelectObject(font);
        if (!m_fontSaved) {
            m_oldFont = previous;
            m_fontSaved = true;
        }
    }
    void SelectPen(Pen* pen)
    {
        Pen* previous = m_dc.SelectObject(pen);
        if (!m_penSaved) {
            m_oldPen = previous;
            m_penSaved = true;
        }
    }
    void Restore()
    {
        if (m_fontSaved)
            m_dc.SelectObject(m_oldFont);
        if (m_penSaved)
            m_dc.SelectObject(m_oldPen);
        m_fontSaved = m_penSaved = false;
    }

private:
    Surface& m_dc;
    Font* m_oldFont = nullptr;
    Pen* m_oldPen = nullptr;
    bool m_fontSaved = false;
    bool m_penSaved = false;
};

}  // namespace

void DrawChart(Surface& dc, Size sizePicture, std::string& strRatio, std::string& strQuality, std::string& strLabel,
               const ChartOverlays& overlays)
{
    const int cx = sizePicture.cx;
    const int cy = sizePicture.cy;
    SelectionRestorer selection(dc);

    // 1. Drawing objects.
    Font fontLabel;
    fontLabel.CreateFontA(kLabelFontHeight, 0, 0, 0, FW_SEMIBOLD, false, false, false, DEFAULT_CHARSET, 0, 0, 0, 0,
                          "Arial");
    selection.SelectFont(&fontLabel);
    Pen penThin(PS_SOLID, kThinPenWidth, RGB(0, 0, 0));
    Pen penThick(PS_SOLID, kThickPenWidth, RGB(0, 0, 0));
    Pen penCurve(PS_SOLID, kCurvePenWidth, RGB(0, 0, 255));

    // 2. Origin, 3. a white picture.
    const Size origin = dc.LPtoDP({kOriginFromLeft, cy - kOriginFromBottom});
    dc.SetViewportOrg(origin.cx, origin.cy);
    dc.PatBlt(-kOriginFromLeft, -kOriginFromBottom, cx, cy, PATCOPY);

    // 4. Scale positions.
    const int X01 = LogPosition(1);
    const int X05 = LogPosition(5);
    const int X2 = LogPosition(20);
    const int X3 = LogPosition(30);

    // 5. The response.
    const double k = NormalizeParameterText(strRatio);
    const double Q = NormalizeParameterText(strQuality);
    const ResponseSweep sweep = SweepResponse(k, Q);
    std::optional<DesignOverlay> design;
    if (!overlays.Empty())
        design.emplace(overlays, k, Q, sweep);
    const int n = design ? design->Units() : sweep.nUnits;

    // 6. Half an amplitude unit, a multiple of 5 so the fine grid divides it.
    const int step = ((((cy - kScaleMargins) / 2) / n) / kFineLinesPerStep) * kFineLinesPerStep;
    const int H = 2 * n * step;
    const ResponseToY Y(step, cy);
    const DesignOverlay::Geometry at{step, H, X01, X3, Y};
    const auto selectPen = [&](Pen* pen) { selection.SelectPen(pen); };

    // The capacitive side's shade, under everything else.
    if (design)
        design->DrawShade(dc, at);

    // 7. Resonance line.
    const auto drawResonanceLine = [&] {
        selection.SelectPen(&penThick);
        dc.MoveTo(kX1, 0);
        dc.LineTo(kX1, H);
    };

    // 8. Frequency labels, all on the line of "Fr".
    const auto drawFrequencyLabels = [&] {
        auto drawLabel = [&](int left, int top, int bottom) {
            const Size extent = dc.GetTextExtent(strLabel);
            dc.DrawText(strLabel, Rect{left, top, left + extent.cx, bottom}, DT_CENTER);
        };
        strLabel = design ? design->FrequencyLabel(1, "Fr") : "Fr";
        const Size extentFr = dc.GetTextExtent(strLabel);
        const int labelTop = -kLabelGap;
        const int labelBottom = labelTop - extentFr.cy;
        dc.DrawText(strLabel,
                    Rect{kX1 - extentFr.cx / 2, labelTop, kX1 - extentFr.cx / 2 + extentFr.cx, labelBottom},
                    DT_CENTER);
        const struct {
            std::string text;
            int position;
            bool centred;
            double g;  // of the position; 0 for the word
        } frequencyLabels[] = {
            {FormatFixed(0.1, 1) + "Fr", X01, false, 0.1},
            {"0.5Fr", X05, true, 0.5},
            {"2Fr", X2, true, 2},
            {"3Fr", X3, true, 3},
            {QStringToAnsi(QString::fromUtf8(kFrequencyWordUtf8)), X3 + kUnitLabelGap, false, 0},
        };
        int previousRight = 0;
        for (const auto& label : frequencyLabels) {
            strLabel = design && label.g > 0 ? design->FrequencyLabel(label.g, label.text) : label.text;
            const int w = dc.GetTextExtent(strLabel).cx;
            int left = label.centred ? label.position - w / 2 : label.position;
            // Hertz are wider than multiples of Fr: the word keeps clear of the last one.
            if (design && label.g == 0)
                left = std::max(left, previousRight + kUnitLabelGap / 2);
            drawLabel(left, labelTop, labelBottom);
            previousRight = left + w;
        }
    };

    // 9. Amplitude scale: a thick line and its value every half unit.
    const auto drawAmplitudeScale = [&](bool lines, bool labels) {
        for (int i = 0; i <= 2 * n; ++i) {
            const int y = i * step;
            if (lines) {
                dc.MoveTo(X01, y);
                dc.LineTo(X3, y);
            }
            if (labels) {
                strLabel = FormatFixed(i * 0.5, 1);
                const Size extent = dc.GetTextExtent(strLabel);
                const int top = y + extent.cy / 2;
                dc.DrawText(strLabel, Rect{X01 - extent.cx - kLabelGap, top, X01 - kLabelGap, top - extent.cy},
                            DT_CENTER);
            }
        }
    };

    const auto drawGrid = [&] {
        // 10. Fine grid, a thin line every tenth of a unit.
        selection.SelectPen(&penThin);
        for (int m = 0; m <= 10 * n; ++m) {
            const int y = (m * step) / kFineLinesPerStep;
            dc.MoveTo(X01, y);
            dc.LineTo(X3, y);
        }

        // 11. Decade lines g = 0.1 ... 1, 12. and g = 1, 2, 3.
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

    // 13. The curve through every sample, the first line of zero length.
    const auto drawCurve = [&] {
        selection.SelectPen(&penCurve);
        ClearUpperVectorState();
        dc.MoveTo(FreqToX(sweep.samples.front().g), Y(sweep.samples.front().h));
        for (const ResponseSample& sample : sweep.samples)
            dc.LineTo(FreqToX(sample.g), Y(sample.h));
    };

    // 14. Peak label above the curve's vertex; without a peak there is nothing to name.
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
        // No line touches a label, so a design chart draws every line first:
        // lines need no font, and the fonts may still be loading.
        drawResonanceLine();
        drawAmplitudeScale(true, false);
        drawGrid();
        // The zero-phase boundary over the grid, under the curves.
        design->DrawBoundary(dc, selectPen, at);
        drawCurve();
        design->DrawMoreCurves(dc, selectPen, at);
        // A family marks each curve's peak and names them in its legend instead.
        if (design->HasFamily())
            design->DrawPeakMarks(dc, selectPen, at);
        design->DrawGainLines(dc, selectPen, at);

        drawFrequencyLabels();
        drawAmplitudeScale(false, true);
        if (!design->HasFamily())
            drawPeakLabel();
        design->DrawGainLabels(dc, at, strLabel);
        design->DrawLegend(dc, selectPen, at, strLabel);
    }

    // 15. 16. Leave nothing of this run selected.
    dc.MoveTo(0, 0);
    selection.Restore();
    fontLabel.DeleteObject();
    penThin.DeleteObject();
    penThick.DeleteObject();
    penCurve.DeleteObject();
}
