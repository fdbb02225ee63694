/*
 * Writes an operating range as text: RangeTable appends the tank and loads, the corner table, the
 * headroom and the verdict in turn. MissText words a single miss and hands the longer cases to
 * NoOperatingPointText and NoZvsText. Which optional values must be present depends on the kind of
 * miss, and these are read without a test. Where a value is set against a limit, both usually go
 * through Apart, so that rounding does not hide the difference.
 */
#include "cli/RangeTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "chart/HertzText.h"
#include "cli/TableText.h"
#include "model/ResponseModel.h"
#include "platform/text/NumberFormat.h"

using platform::FormatShortest;

namespace {

constexpr int kHertzDigits = kTableHertzDigits;
// The table's figures: what a designer compares, not every digit (the JSON has those).
constexpr int kGainDigits = 6;
constexpr int kFrequencyDigits = 6;
constexpr int kFigureDigits = 4;
// The components and times as given, to the digits anyone types.
constexpr int kComponentDigits = 6;
// A verdict's figures start this short and grow until the two compared differ.
constexpr int kVerdictDigits = 3;
// Ends the search for digits in Apart, which two equal values would otherwise keep going for ever.
constexpr int kMostDigits = 12;
constexpr const char* kNone = "-";

using Format = std::function<std::string(double, int)>;

// A value and the limit it is held against, each to the fewest digits that still tell them apart.
std::pair<std::string, std::string> Apart(double value, double limit, const Format& format)
{
    // Both texts get the same number of digits. With significant digits, 150.04 against 150 looks
    // the same at three and at four, and at five reads 150.04 against 150.
    int digits = kVerdictDigits;
    while (digits < kMostDigits && format(value, digits) == format(limit, digits))
        ++digits;
    // Values still alike at kMostDigits are returned as equal texts.
    return {format(value, digits), format(limit, digits)};
}

// Both have the shape of Format, so Apart compares frequencies and plain numbers with one loop.
const Format kHertz = [](double hz, int digits) { return HertzText(hz, digits); };
const Format kNumber = [](double v, int digits) { return Significant(v, digits); };

std::string Amperes(double a)
{
    return Significant(a, kVerdictDigits) + " A";
}


// A negative value brings its own sign and zero gets none: 1.234 becomes "+1.23 %".
std::string Percent(double value)
{
    return (value > 0 ? "+" : "") + platform::FormatFixed(value, 2) + " %";
}

// The cells must stay in the order of CornerTable's headings, ten here and five stresses after
// them, as nothing else ties a figure to its column.
std::vector<std::string> CornerCells(const RangeCorner& c)
{
    // Applies a one-argument format to a value that may be missing; hertz and figure below fix the
    // digits so that they fit it.
    const auto optional = [](const std::optional<double>& v, const std::function<std::string(double)>& f) {
        return v ? f(*v) : std::string(kNone);
    };
    const auto hertz = [](double hz) { return HertzText(hz, kFrequencyDigits); };
    const auto figure = [](double v) { return Significant(v, kFigureDigits); };
    std::vector<std::string> cells = {
        c.name,
        Significant(c.vin, kFigureDigits),
        Significant(c.pout, kFigureDigits),
        Significant(c.mRequired, kGainDigits),
        c.fsHz ? hertz(*c.fsHz) : "none",
        optional(c.fhaFsHz, hertz),
        optional(c.fhaErrorPercent, Percent),
        c.operating.point ? c.operating.point->states : kNone,
        ZvsText(c.zvs),
        optional(c.zvsMargin, figure),
    };
    const std::optional<CornerStresses>& s = c.stresses;
    // The order is that of the last five headings, with the capacitor voltage at the end, unlike
    // the JSON, where it comes before the secondary current.
    for (double CornerStresses::*stress : {&CornerStresses::iRmsA, &CornerStresses::iOffA, &CornerStresses::imPeakA,
                                           &CornerStresses::iSecRmsA, &CornerStresses::vCrPeakV})
        cells.push_back(s ? figure((*s).*stress) : kNone);
    return cells;
}

// The headings are simply the first row, so ColumnsText lays them out together with the figures.
std::string CornerTable(const std::vector<RangeCorner>& corners)
{
    std::vector<std::vector<std::string>> rows = {{"corner", "Vin V", "P W", "M", "fs exact", "fs FHA", "FHA err",
                                                   "states", "ZVS", "margin", "I rms A", "I off A", "Im pk A",
                                                   "I sec A", "VCr pk V"}};
    for (const RangeCorner& c : corners)
        rows.push_back(CornerCells(c));
    return ColumnsText(rows);
}

std::string HeadroomText(const OperatingRange& range)
{
    // The required gain is taken from the headroom; the bracket in the text explains it and is not
    // worked out here.
    const Headroom& h = range.headroom;
    const std::string required = Significant(h.required, kGainDigits) + " required ((1 + "
                                 + FormatShortest(range.requirements.margin) + ") x M at vin_min)";
    // With no point there is no gain to show, so the text says missed without looking at h.met.
    if (!h.point)
        return "no g in " + FormatShortest(kSweepStart) + "-" + FormatShortest(kSweepEnd)
               + " keeps ZVS at full load; " + required + ": missed";
    return "gain " + Significant(h.point->gain, kGainDigits) + " with ZVS at full load (g "
           + Significant(h.point->g, kGainDigits) + ", " + HertzText(h.point->g * range.frHz, kFrequencyDigits)
           + "), " + required + (h.met ? ": met" : ": missed");
}

// For a corner whose search for an operating point failed. AboveAtTop needs topGain and
// NeverReached needs highestGain, since each is read without a test.
std::string NoOperatingPointText(const OperatingRange& range, const RangeCorner& c)
{
    const OperatingPoint& at = c.operating;
    const std::string prefix = c.name + ": no operating point: ";
    switch (at.reach) {
    case Reach::AboveAtTop: {
        // Apart keeps a near miss legible: rounded alone, the gain and M could print the same
        // figure while the text says one is above the other.
        const auto [gain, m] = Apart(*at.topGain, c.mRequired, kNumber);
        return prefix + "the exact gain is still " + gain + " at g " + FormatShortest(kSweepEnd) + " ("
               + HertzText(kSweepEnd * range.frHz, kVerdictDigits) + "), above M " + m;
    }
    case Reach::NeverReached: {
        const auto [gain, m] = Apart(*at.highestGain, c.mRequired, kNumber);
        return prefix + "the exact gain reaches at most " + gain + ", below M " + m;
    }
    case Reach::Gap:
        return prefix + "no orbit found at g " + Significant(at.gapG, kGainDigits) + " ("
               + HertzText(at.gapG * range.frHz, kFrequencyDigits) + ") on the way down";
    case Reach::Found:
        break;
    }
    // Reach::Found ends up here, which gives the function a return value on that path too.
    return prefix + "none";
}

// The corner must have an operating point. A positive switching current leads; a negative one lags
// and is turned positive for the text. CurrentScale gives the factor that makes the point's
// current amperes.
std::string NoZvsText(const OperatingRange& range, const RangeCorner& c)
{
    const ExactPoint& p = *c.operating.point;
    const double amperes = CurrentScale(range.requirements, range.tank, c.vin);
    // Without a margin there is no share of the swing to report, so the text gives the current
    // alone.
    if (p.iSwitch > 0 || !c.zvsMargin)
        return c.name + ": no ZVS: the current leads at switching (" + Amperes(p.iSwitch * amperes) + ")";
    // The margin is the current there is over the current needed, so dividing by it gives the need
    // back: 0.9 A at a margin of 0.75 means 1.2 A needed.
    const double needed = -p.iSwitch * amperes / *c.zvsMargin;
    const auto [has, needs] = Apart(-p.iSwitch * amperes, needed, kNumber);
    return c.name + ": no ZVS: the switching current's charge covers " + Significant(*c.zvsMargin, kVerdictDigits)
           + " of the bridge node's swing (" + has + " A of " + needs + " A needed)";
}

}  // namespace

std::string ZvsText(const std::optional<Zvs>& zvs)
{
    if (!zvs)
        return kNone;
    return *zvs == Zvs::Yes ? "yes" : *zvs == Zvs::No ? "no" : "undecided";
}

std::string MissText(const OperatingRange& range, const RangeMiss& miss)
{
    // A miss without a corner concerns the headroom. It is dealt with first, because everything
    // below reads the corner.
    if (!miss.corner) {
        const Headroom& h = range.headroom;
        if (!h.point)
            return "headroom: no g in " + FormatShortest(kSweepStart) + "-" + FormatShortest(kSweepEnd)
                   + " keeps ZVS at full load";
        const auto [gain, required] = Apart(h.point->gain, h.required, kNumber);
        return "headroom: the highest exact gain with ZVS at full load is " + gain + ", below the " + required
               + " required";
    }
    const RangeCorner& c = range.corners[*miss.corner];
    switch (miss.kind) {
    case MissKind::NoOperatingPoint:
        return NoOperatingPointText(range, c);
    case MissKind::BelowFmin: {
        // This kind of miss presupposes both an exact frequency and a given fmin.
        const auto [fs, fmin] = Apart(*c.fsHz, *range.requirements.fminHz, kHertz);
        return c.name + ": fs " + fs + " below fmin " + fmin;
    }
    case MissKind::AboveFmax: {
        const auto [fs, fmax] = Apart(*c.fsHz, range.fmaxHz, kHertz);
        return c.name + ": fs " + fs + " above fmax " + fmax;
    }
    case MissKind::NoZvs:
        return NoZvsText(range, c);
    case MissKind::ZvsUndecided:
        return c.name + ": ZVS undecided: the switching current lies within the solver's tolerance of the line";
    case MissKind::Headroom:
        // Headroom was answered above when it has no corner; with one, the corner's name alone is
        // returned.
        break;
    }
    return c.name;
}

std::string RangeTable(const OperatingRange& range)
{
    const Requirements& r = range.requirements;
    const TankComponents& t = range.tank;
    std::string out = TableRow("resonance Fr", HertzText(range.frHz, kHertzDigits));
    // The components as a designer writes them; the JSON has every digit.
    out += TableRow("tank", "n " + Significant(t.n, kComponentDigits) + ", Lr " + SiText(t.lr, "H", kComponentDigits)
                                + ", Cr " + SiText(t.cr, "F", kComponentDigits) + ", Lm "
                                + SiText(t.lm, "H", kComponentDigits));
    out += TableRow("ratio Lm/Lr", Significant(range.k, kGainDigits));
    out += TableRow("impedance Z0", Significant(range.z0, kGainDigits) + " ohm");
    out += TableRow("bridge", r.bridge == Bridge::Full ? "full (the tank sees +-Vin)" : "half (the tank sees +-Vin/2)");
    out += TableRow("full load", FormatShortest(r.pout) + " W at " + FormatShortest(r.vout) + " V, Q "
                                + Significant(range.qFull, kGainDigits));
    // The light load is a share of full power: 0.25 of 240 W gives 60 W.
    out += TableRow("light load", FormatShortest(r.light * r.pout) + " W, Q " + Significant(range.qLight, kGainDigits));
    out += TableRow("limits", "fmin " + (r.fminHz ? HertzText(*r.fminHz, kHertzDigits) : std::string("none")) + ", fmax "
                             + HertzText(range.fmaxHz, kHertzDigits));
    // Coss is read whenever a dead time is present, so the two must be given together.
    out += TableRow("soft switching", r.deadTime ? "dead time " + SiText(*r.deadTime, "s", kComponentDigits) + ", Coss "
                                                  + SiText(*r.coss, "F", kComponentDigits)
                                                  + ": the charge must cover the swing"
                                            : std::string("the current lags at switching (no dead time given)"));
    out += "\n" + CornerTable(range.corners) + "\n";
    out += TableRow("headroom", HeadroomText(range));
    // A range that meets its requirements ends here; otherwise the number of misses is followed by
    // one indented line for each.
    if (range.Meets())
        return out + TableRow("verdict", "meets the requirements");
    out += TableRow("verdict", "misses " + std::to_string(range.misses.size()) + ":");
    for (const RangeMiss& miss : range.misses)
        out += "  " + MissText(range, miss) + "\n";
    return out;
}
