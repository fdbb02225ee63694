/*
 * Checks two pieces of chart arithmetic that need no drawing surface: choosing a round scale for a
 * range, and moving labels apart between two bounds. The tests mostly state rules a result must
 * keep rather than the exact result. A scale must be round, cover its range and be as fine as the
 * spacing allows; labels must stay apart and inside, and be dropped only for lack of room.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "chart/LabelSpread.h"
#include "chart/RoundScale.h"

namespace {

// 1, 2 or 5 times a power of ten.
bool IsRoundStep(double step)
{
    // The small addend keeps a power of ten whose logarithm comes out a hair low from falling into
    // the decade below. The step must be positive: 0.5 gives decade 0.1 and mantissa 5.
    const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-12));
    for (const double mantissa : {1.0, 2.0, 5.0, 10.0})
        if (std::abs(step / decade - mantissa) < 1e-9)
            return true;
    return false;
}

double FinerStep(double step)
{
    const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-12));
    const double mantissa = std::round(step / decade);
    // Goes one down the 1, 2, 5 series: 5 to 2, 2 to 1, and 1 to 5 of the decade below, so 0.05
    // becomes 0.02.
    return mantissa == 1 ? decade / 2 : mantissa == 2 ? decade : 2 * decade;
}

// The scale covers the range on whole steps, its ticks no closer than asked,
// and no finer round step would have done.
TEST(RoundScale, IsTheFinestRoundScaleWhoseTicksKeepApart)
{
    const struct {
        double lo, hi;
        int length, spacing;
    } cases[] = {
        {337, 400, 1700, 100}, {360, 420, 1700, 100}, {73.2, 114.8, 1080, 80}, {0.0123, 0.0456, 1000, 90},
        {-3.5, 2.25, 900, 100}, {1e6, 3e9, 1200, 150},   {399.5, 400.5, 1000, 120}, {60, 255, 300, 100},
    };
    for (const auto& c : cases) {
        const RoundScale scale = RoundScaleOver(c.lo, c.hi, c.length, [&](const RoundScale&) { return c.spacing; });
        SCOPED_TRACE(testing::Message() << c.lo << " to " << c.hi << ": step " << scale.step);
        EXPECT_TRUE(IsRoundStep(scale.step));
        EXPECT_LE(scale.lo, c.lo);
        EXPECT_GE(scale.hi, c.hi);
        EXPECT_GT(scale.lo, c.lo - scale.step);
        EXPECT_LT(scale.hi, c.hi + scale.step);
        EXPECT_NEAR(scale.lo / scale.step, std::round(scale.lo / scale.step), 1e-9);
        EXPECT_NEAR(scale.Value(scale.Intervals()), scale.hi, 1e-9 * std::abs(scale.hi) + 1e-12);
        EXPECT_GE(c.length * scale.step / (scale.hi - scale.lo), c.spacing - 1e-9);
        // One step finer, rounded out the same way, would put the ticks too close.
        const double finer = FinerStep(scale.step);
        // For 337 to 400 over 1700, a step of 5 puts ticks 1700 * 5 / 65 = 130 apart; a step of 2
        // spans 336 to 400 and gives 53, under the 100 asked. The 1e-9 keeps an end already on a
        // tick from being rounded out by another step.
        const double span = (std::ceil(c.hi / finer - 1e-9) - std::floor(c.lo / finer + 1e-9)) * finer;
        EXPECT_LT(c.length * finer / span, c.spacing);
    }
}

TEST(RoundScale, LabelsShowTheDecimalsOfTheStep)
{
    const struct {
        RoundScale scale;
        int i;
        const char* label;
    } cases[] = {
        {{330, 400, 10}, 1, "340"}, {{0, 2, 0.5}, 3, "1.5"}, {{0.01, 0.05, 0.01}, 4, "0.05"},
        {{-1, 1, 0.2}, 5, "0.0"},   {{-1, 1, 0.2}, 0, "-1.0"}, {{0, 1e9, 5e8}, 2, "1000000000"},
    };
    // The step alone sets the decimals: -1 with a step of 0.2 reads -1.0, and 1e9 is written out
    // without an exponent.
    for (const auto& c : cases)
        EXPECT_EQ(c.scale.Label(c.i), c.label) << c.scale.lo << " step " << c.scale.step << ", " << c.i;
}

// Labels bounded from below and above: apart, inside the bounds, and only
// left out when the room between them is full.
TEST(LabelSpread, BetweenTwoBoundsLabelsStayApartAndInside)
{
    const struct {
        const char* name;
        std::vector<LabelSpan> spans;
        int low, high;
        std::size_t leftOut;
        bool unmoved;
    } cases[] = {
        {"apart already", {{0, 40}, {100, 40}, {200, 40}}, 0, 300, 0, true},
        {"a heap at the top", {{280, 40}, {285, 40}, {290, 40}}, 0, 300, 0, false},
        {"a heap at the bottom", {{-20, 40}, {-10, 40}}, 0, 300, 0, false},
        {"too many", {{100, 40}, {100, 40}, {100, 40}, {100, 40}}, 0, 130, 1, false},
        {"no room at all", {{10, 40}}, 0, 30, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::optional<int>> starts = SpreadLabelsBetween(c.spans, c.low, c.high);
        ASSERT_EQ(starts.size(), c.spans.size());
        std::size_t leftOut = 0;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            if (!starts[i]) {
                ++leftOut;
                continue;
            }
            EXPECT_GE(*starts[i], c.low);
            EXPECT_LE(*starts[i] + c.spans[i].length, c.high);
            for (std::size_t j = 0; j < i; ++j) {
                if (!starts[j])
                    continue;
                // Either label may come first, and touching ends are allowed.
                EXPECT_TRUE(*starts[i] >= *starts[j] + c.spans[j].length || *starts[j] >= *starts[i] + c.spans[i].length)
                    << i << " and " << j;
            }
        }
        // In the case of too many, four labels of 40 need 160 where 130 is available, so three
        // stay and one comes back empty.
        EXPECT_EQ(leftOut, c.leftOut);
        if (c.unmoved) {
            for (std::size_t i = 0; i < starts.size(); ++i)
                EXPECT_EQ(starts[i], c.spans[i].ideal) << "moved without need";
        }
    }
}

}  // namespace
