#pragma once

#include <string>

// The chart's amplitude scale: how many units it shows, how high half a unit
// is, and which of its lines carry a value.
struct AmplitudeScale {
    int units;
    int step;         // half a unit, in logical units
    int labelHalves;  // a thick line with its value every so many half units
    int fineSplit;    // thin lines divide the space between two thick ones so often

    int Height() const { return 2 * units * step; }
    // The value of the thick line so many half units up, as its label shows it.
    std::string Label(int halves) const;
};

// Above this the scale stops growing for gain lines: every curve would lie
// flat along its bottom under a line that high.
inline constexpr double kMaxChartGain = 100;

// The scale for curves and gain lines up to curveUnits, as one curve has it,
// grown where a gain line lies above that: to the next whole value past the
// highest gain, labelled sparsely enough that values never touch. height is
// what the picture leaves for the scale, labelHeight that of a value's text.
AmplitudeScale ChartAmplitudeScale(int curveUnits, double highestGain, int height, int labelHeight);

// Why a chart cannot show a line at this gain; empty when it can.
std::string ChartGainError(double gain);
