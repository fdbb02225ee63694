/*
 * Pins the numeric behaviour of the response sweep down to the bit where order of arithmetic
 * matters. CalcResponse is checked against a formula rebuilt in the test, and SweepResponse
 * against a fixed grid of g, a table of peaks and a vertical scale in whole units. The later tests
 * cover sweeps with no peak, near-infinite responses and the logarithmic x mapping. Each test
 * computes its own sweeps, so order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <limits>

#include "model/ResponseModel.h"

namespace {

TEST(ResponseModel, GridIsAccumulatedAndAlwaysComplete)
{
    // These pairs include sweeps with and without a peak, so neither finding one nor missing one
    // may cut the grid short.
    for (const auto& [k, Q] : {std::pair{5.0, 0.4}, {0.0, 0.0}, {-1.0, 0.0}, {99.0, 0.0}}) {
        const ResponseSweep sweep = SweepResponse(k, Q);
        ASSERT_EQ(sweep.samples.size(), 2901u);
        EXPECT_EQ(sweep.samples.front().g, 0.1);
        double g = 0.1;
        for (const ResponseSample& s : sweep.samples) {
            // Exact equality is intended: computing g as 0.1 + i * 0.001 would round differently
            // from repeated addition. The accumulated error also leaves the 2901st sample just
            // below 3.0.
            ASSERT_EQ(s.g, g);
            g += 0.001;
        }
        EXPECT_LT(sweep.samples.back().g, 3.0);
        EXPECT_NEAR(sweep.samples.back().g, 2.99999999999978, 1e-13);
    }
}

TEST(ResponseModel, ResponseFollowsTheStatedOperationOrder)
{
    // Recomputed step by step; any reassociation or fused multiply-add shows as a bit difference.
    for (double g : {0.1, 0.493, 1.0, 2.5}) {
        // volatile makes each intermediate a stored double, so the compiler cannot fuse or regroup
        // the steps.
        volatile double a = 1 / g;
        volatile double l = (1 - a / g) / 5.0 + 1;
        volatile double m = (g - a) * 0.4;
        volatile double ll = l * l;
        volatile double mm = m * m;
        const double expected = 1 / std::sqrt(ll + mm);
        EXPECT_EQ(CalcResponse(g, 5.0, 0.4), expected) << g;
    }
    // At g = 1 both a / g and g - a cancel, leaving exactly 1 whatever k and Q are.
    EXPECT_EQ(CalcResponse(1.0, 5.0, 0.4), 1.0);
    EXPECT_EQ(CalcResponse(0.5, 5.0, 0.4), CalcResponse(0.5, 5.0, -0.4));
}

struct PeakCase {
    double k, Q;
    bool found;
    double peakFreq;
    double peakResponse;  // NaN: not checked
    // Whole part of the response plus one, at most 10: 4.9334 gives 5, 226.91 gives 10.
    int units;
};

TEST(ResponseModel, PeaksAndUnits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const PeakCase cases[] = {
        {5, 0.4, true, 0.494, 1.387514, 2},
        {5, 1, true, 0.889, nan, 2},
        {5, 0.1, true, 0.413, 4.9334, 5},
        {1, 0.4, true, 0.719, nan, 4},
        {0.5, 0.4, true, 0.821, 6.1665, 7},
        {100, 0.4, true, 0.968, 1.000333, 2},
        {-2, 0.4, true, 1.530, nan, 2},
        {5, 0, true, 0.409, 226.91, 10},
        {99, 0, true, 0.101, 50.24, 10},
        {0.01, 0, true, 0.996, 5.1236, 6},
    };
    for (const PeakCase& c : cases) {
        const ResponseSweep sweep = SweepResponse(c.k, c.Q);
        SCOPED_TRACE(testing::Message() << "k=" << c.k << " Q=" << c.Q);
        EXPECT_EQ(sweep.bPeakFound, c.found);
        // Far tighter than the 0.001 step, so a neighbouring sample fails.
        EXPECT_NEAR(sweep.dPeakFreq, c.peakFreq, 5e-7);
        if (!std::isnan(c.peakResponse)) {
            EXPECT_NEAR(sweep.dPeakResponse, c.peakResponse, 5e-4 * c.peakResponse);
        }
        EXPECT_EQ(sweep.nUnits, c.units);
    }
}

TEST(ResponseModel, DefaultsInDetail)
{
    const ResponseSweep sweep = SweepResponse(5, 0.4);
    EXPECT_NEAR(sweep.samples.front().h, 0.052049, 1e-6);
    EXPECT_NEAR(sweep.samples.back().h, 0.629324, 1e-6);
    // The peak is the first fall: one step after the highest sample.
    const auto peak = std::find_if(sweep.samples.begin(), sweep.samples.end(),
                                   [&](const ResponseSample& s) { return s.g == sweep.dPeakFreq; });
    // The peak needs a sample before it, or std::prev below would be invalid.
    ASSERT_NE(peak, sweep.samples.begin());
    ASSERT_NE(peak, sweep.samples.end());
    EXPECT_NEAR(std::prev(peak)->h, 1.387536, 1e-6);
    EXPECT_EQ(peak->h, sweep.dPeakResponse);
    EXPECT_EQ(SweepResponse(5, -0.4).dPeakFreq, sweep.dPeakFreq);
    EXPECT_EQ(SweepResponse(5, -0.4).dPeakResponse, sweep.dPeakResponse);
}

TEST(ResponseModel, NoPeakLeavesZerosAndAUsableScale)
{
    for (const auto& [k, Q] : {std::pair{0.0, 0.4}, {0.0, 0.0}, {-1.0, 0.0}}) {
        const ResponseSweep sweep = SweepResponse(k, Q);
        SCOPED_TRACE(testing::Message() << "k=" << k << " Q=" << Q);
        EXPECT_FALSE(sweep.bPeakFound);
        EXPECT_EQ(sweep.dPeakFreq, 0.0);
        EXPECT_EQ(sweep.dPeakResponse, 0.0);
        EXPECT_GE(sweep.nUnits, 1);
        EXPECT_LE(sweep.nUnits, 10);
    }
    // k = -1, Q = 0 rises to about 1/(1 - 1/9) ... well above 1: the scale must hold it.
    const ResponseSweep rising = SweepResponse(-1, 0);
    double highest = 0;
    // Non-finite samples would spoil the maximum, so they are skipped.
    for (const ResponseSample& s : rising.samples)
        if (std::isfinite(s.h))
            highest = std::max(highest, s.h);
    // With k = -1 and Q = 0 the formula reduces to g * g, which ends just under 9 and gives 9
    // units.
    EXPECT_EQ(rising.nUnits, std::min(10, static_cast<int>(highest) + 1));
}

TEST(ResponseModel, ExtremeResponsesCapTheUnits)
{
    // Around 5.6e14 near g = 0.5: far beyond the range of int.
    const ResponseSweep sweep = SweepResponse(3, 0);
    EXPECT_TRUE(sweep.bPeakFound);
    // Converting such a value to int is undefined, so the cap must come before the conversion.
    EXPECT_EQ(sweep.nUnits, 10);
}

TEST(ResponseModel, FreqToXIsLogarithmicAndTruncates)
{
    // The values follow 1000 * log10(10 * g) cut to an integer: g = 0.5 gives 698.97, hence 698,
    // where rounding would give 699.
    const struct {
        double g;
        int x;
    } cases[] = {{0.1, 0}, {0.5, 698}, {1, 1000}, {2, 1301}, {3, 1477}, {0.2, 301}, {2.99999999999978, 1477}};
    for (const auto& c : cases)
        EXPECT_EQ(FreqToX(c.g), c.x) << c.g;
    EXPECT_EQ(FreqToX(SweepResponse(5, 0.4).samples.back().g), 1477);
}

}  // namespace
