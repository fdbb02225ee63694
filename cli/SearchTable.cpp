/*
 * Writes the outcome of a search in three parts: the exact design with its full range table, the
 * FHA design with a short table of its corners on the exact range, and a line comparing the two.
 * Either design may lack a tank, in which case its part lists the obstacles instead. The wording
 * of bounds and of tanks judged is shared by both parts, and the misses are worded by MissText.
 */
#include "cli/SearchTable.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "chart/HertzText.h"
#include "cli/RangeTable.h"
#include "cli/TableText.h"
#include "model/OperatingRange.h"
#include "model/TankCandidate.h"
#include "model/TankSearch.h"
#include "platform/text/NumberFormat.h"

using platform::FormatShortest;

namespace {

// As the range's table shows the tank: the digits anyone types; currents to the digits compared.
constexpr int kComponentDigits = 6;
constexpr int kCurrentDigits = 4;
constexpr int kFrequencyDigits = 6;
constexpr int kFigureDigits = 4;

std::string Amperes(double a)
{
    return Significant(a, kCurrentDigits) + " A";
}

// The space searched, as the search was given it.
std::string SpaceText(const Requirements& r, const SearchSpace& space)
{
    // Zero or less in nFixed means that n was left free.
    const std::string n = space.nFixed > 0 ? "n " + FormatShortest(space.nFixed) + " (fixed)" : "any n";
    // The requirements must carry frHz, which is read without a test.
    return "k " + FormatShortest(space.kLow) + "-" + FormatShortest(space.kHigh) + ", " + n + ", any Q at fr "
           + HertzText(*r.frHz, kTableHertzDigits);
}

// A spent budget is mentioned because it tells the reader that the search used up its allowance of
// work.
std::string JudgedText(const TankDesign& d)
{
    return std::to_string(d.evaluations) + " tanks judged" + (d.budgetSpent ? ", the budget spent" : "");
}

// When either flag is set the candidate must be present, as its k or Q is read.
std::string BoundText(const TankDesign& d, const SearchSpace& space)
{
    if (!d.kAtBound && !d.qAtBound)
        return "inside the space searched";
    std::string text = "on a bound: ";
    // Compared for equality, so a k at the lower bound must hold exactly that value; anything else
    // is shown as the upper one. With bounds 3 and 10, a k of 3 prints "k 3" and any other prints
    // "k 10".
    if (d.kAtBound)
        text += "k " + FormatShortest(d.candidate->k == space.kLow ? space.kLow : space.kHigh);
    if (d.kAtBound && d.qAtBound)
        text += " and ";
    // The space given here has no limits for Q to quote, so the candidate's own Q is printed.
    if (d.qAtBound)
        text += "Q " + Significant(d.candidate->q, kComponentDigits);
    return text + " (the optimum may lie beyond)";
}

// Needs both the tank and its candidate: the components come from the one, k and Q from the other.
std::string TankText(const TankDesign& d)
{
    const TankComponents& t = *d.tank;
    return "n " + Significant(t.n, kComponentDigits) + ", Lr " + SiText(t.lr, "H", kComponentDigits) + ", Cr "
           + SiText(t.cr, "F", kComponentDigits) + ", Lm " + SiText(t.lm, "H", kComponentDigits) + " (k "
           + Significant(d.candidate->k, kComponentDigits) + ", Q " + Significant(d.candidate->q, kComponentDigits)
           + ")";
}

// The lines arrive already worded; this adds the count, the indent and the line ends.
std::string MissesText(const std::string& label, const std::vector<std::string>& lines)
{
    std::string out = TableRow(label, "misses " + std::to_string(lines.size()) + ":");
    for (const std::string& line : lines)
        out += "  " + line + "\n";
    return out;
}

// The names of what a range misses, each once: its corners, and the headroom.
std::vector<std::string> MissedNames(const OperatingRange& range)
{
    // A corner above fmax and without ZVS gives two misses but one name. Names keep the order of
    // their first miss.
    std::vector<std::string> names;
    for (const RangeMiss& miss : range.misses) {
        const std::string name = miss.corner ? range.corners[*miss.corner].name : "headroom";
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

std::string ExactPart(const Requirements& r, const TankDesign& d, const SearchSpace& space)
{
    // Without a tank or its range, the obstacles stand as the verdict; otherwise RangeTable ends
    // with a verdict of its own.
    if (!d.tank || !d.range)
        return TableRow("search", "no tank meets the requirements over " + SpaceText(r, space) + " ("
                                      + JudgedText(d) + ")")
               + MissesText("verdict", d.obstacles);
    return TableRow("search", "found by the search: the least primary RMS current at vin_nom_full, "
                                  + Amperes(d.rmsObjectiveA) + ", over " + SpaceText(r, space) + " ("
                                  + JudgedText(d) + ")")
           + TableRow("optimum", BoundText(d, space)) + "\n" + RangeTable(*d.range);
}

// Corners are matched to misses by name, so the names must differ. A headroom miss belongs to no
// row: all rows can read "meets" while the range as a whole misses.
std::string ShortCorners(const OperatingRange& range)
{
    // The two leading spaces are part of the first cell, in the heading and in the rows alike, so
    // the table is indented and its columns still line up.
    std::vector<std::vector<std::string>> rows = {{"  corner", "fs exact", "ZVS", "I rms A", "verdict"}};
    const std::vector<std::string> missed = MissedNames(range);
    for (const RangeCorner& c : range.corners) {
        const bool misses = std::find(missed.begin(), missed.end(), c.name) != missed.end();
        rows.push_back({"  " + c.name, c.fsHz ? HertzText(*c.fsHz, kFrequencyDigits) : "none", ZvsText(c.zvs),
                        c.stresses ? Significant(c.stresses->iRmsA, kFigureDigits) : "-", misses ? "misses" : "meets"});
    }
    return ColumnsText(rows);
}

std::string FhaPart(const TankDesign& d, const SearchSpace& space)
{
    if (!d.tank || !d.range)
        return TableRow("FHA design", "none: on FHA no tank meets the requirements (" + JudgedText(d) + ")")
               + MissesText("FHA verdict", d.obstacles);
    // The current here is the one FHA's search arrived at; the exact current of the same tank
    // stands in the corner table below. A bound is mentioned only when the design lies on one.
    std::string out = TableRow("FHA design", TankText(d) + ", FHA's current " + Amperes(d.rmsObjectiveA)
                                                 + (d.kAtBound || d.qAtBound ? "; " + BoundText(d, space) : ""));
    out += TableRow("exactly", "its corners on the exact operating range:") + ShortCorners(*d.range);
    if (d.range->Meets())
        return out + TableRow("FHA verdict", "meets the requirements exactly");
    // Counts misses, not corners, so the number can exceed that of the rows marked "misses".
    out += TableRow("FHA verdict", "misses " + std::to_string(d.range->misses.size()) + " exactly:");
    for (const RangeMiss& miss : d.range->misses)
        out += "  " + MissText(*d.range, miss) + "\n";
    return out;
}

// The exact design's current against the FHA design's exact one, and what the FHA design misses.
std::string CompareText(const TankDesign& exact, const TankDesign& fha)
{
    std::string exactText = exact.tank ? "the exact design " + Amperes(exact.rmsObjectiveA) : "no exact design";
    if (!fha.tank || !fha.range)
        return exactText + "; no FHA design";
    // Empty when the FHA tank has no stresses at the nominal corner; the text then says so and the
    // percentage is left out.
    const std::optional<CornerStresses>& s = fha.range->corners[kNomFullCorner].stresses;
    std::string text = "primary RMS at vin_nom_full: " + exactText + ", the FHA design "
                       + (s ? Amperes(s->iRmsA) : std::string("none (no operating point)")) + " exactly";
    // Relative to the exact design: 2 A there and 2.5 A for FHA's tank give "+25.0 %". Equal
    // currents get a plus sign as well.
    if (exact.tank && s)
        text += " (" + std::string(s->iRmsA >= exact.rmsObjectiveA ? "+" : "")
                + platform::FormatFixed(100 * (s->iRmsA - exact.rmsObjectiveA) / exact.rmsObjectiveA, 1) + " %)";
    // Includes the headroom, so the sentence about meeting every corner also requires that the
    // headroom is met.
    const std::vector<std::string> missed = MissedNames(*fha.range);
    if (missed.empty())
        return text + "; the FHA design meets every corner";
    std::string names;
    for (const std::string& name : missed)
        names += (names.empty() ? "" : ", ") + name;
    return text + "; the FHA design misses " + names;
}

}  // namespace

// Both parts get the same space, so bounds are judged against the same limits.
std::string SearchTable(const Requirements& r, const SearchedDesigns& designs)
{
    return ExactPart(r, designs.exact, designs.space) + "\n" + FhaPart(designs.fha, designs.space)
           + TableRow("compare", CompareText(designs.exact, designs.fha));
}
