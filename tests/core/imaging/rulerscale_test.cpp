/*
 * Tests the ruler maths: ComputeRulerScale turns a unit, a resolution and a zoom into tick spacing
 * and a value fraction per tick. RulerTicks walks that scale from a start pixel across a length,
 * giving each tick an index, a truncated offset, a level and a labelled flag. RulerLabel turns a
 * tick index back into text, and RulerTickLevel ranks an index by its unit's base. A scale that is
 * not Valid, or a length of zero or less, yields no ticks.
 */
#include "imaging/rulerscale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wc {
namespace {

// Keeps only the ticks flagged as labelled, in their order, so tests can check label offsets and
// texts alone.
std::vector<RulerTick> Labelled(const std::vector<RulerTick> &ticks)
{
    std::vector<RulerTick> labelled;
    for (const RulerTick &tick : ticks) {
        if (tick.labelled)
            labelled.push_back(tick);
    }
    return labelled;
}

// At 20 dpi one inch is 20 pixels and eighths are 2.5 pixels, so a label falls on every eighth
// tick.
TEST(RulerScale, InchAtTwentyDotsIsOneLabelPerCell)
{
    const RulerScale scale = ComputeRulerScale(RulerUnit::uInch, 20, 1.0);
    EXPECT_DOUBLE_EQ(scale.pixelsPerTick, 2.5);
    EXPECT_EQ(scale.subdivisions, 8);
    EXPECT_EQ(scale.tickDivisor, 3);
    const auto ticks = RulerTicks(scale, RulerUnit::uInch, 0, 1.0, 100);
    // 100 ÷ 2.5 = 40 ticks, at offsets 0 to 97.5; a tick at 100 would lie past the length.
    ASSERT_EQ(ticks.size(), 40u);
    EXPECT_EQ(ticks[3].offset, 7); // 7.5 truncated
    const auto labels = Labelled(ticks);
    ASSERT_EQ(labels.size(), 5u);
    for (size_t k = 0; k < labels.size(); ++k) {
        EXPECT_EQ(labels[k].offset, int(20 * k));
        EXPECT_EQ(labels[k].level, 1);
        EXPECT_EQ(RulerLabel(scale, RulerUnit::uInch, labels[k].index), QString::number(k));
    }
    EXPECT_EQ(ticks[1].level, 2);
}

TEST(RulerScale, CentimetresAtZoom16AreDividedOnceToHundredths)
{
    const RulerScale scale = ComputeRulerScale(RulerUnit::uCm, 160, 16.0);
    // 160 × 16 ÷ 2.54 ≈ 1007.87 pixels a centimetre, so hundredths are about 10.08 pixels apart
    // and labels fall on every tenth tick, at about 0, 100.79 and 201.57.
    EXPECT_NEAR(scale.pixelsPerUnit, 160 * 16 / 2.54, 1e-9);
    EXPECT_NEAR(scale.pixelsPerTick, 160 * 16 / 2.54 / 100, 1e-9);
    EXPECT_EQ(scale.valueNumerator, 1);
    EXPECT_EQ(scale.valueDenominator, 100);
    const auto labels = Labelled(RulerTicks(scale, RulerUnit::uCm, 0, 16.0, 250));
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(RulerLabel(scale, RulerUnit::uCm, labels[0].index), "0.00");
    EXPECT_EQ(RulerLabel(scale, RulerUnit::uCm, labels[1].index), "0.10");
    EXPECT_EQ(RulerLabel(scale, RulerUnit::uCm, labels[2].index), "0.20");
    EXPECT_EQ(labels[1].offset, 100); // 100.79 truncated
}

// With 10 pixels a tick and a start of 5, tick 0 lies before the view and tick 1 lands at 10 − 5 =
// 5; then 15, 25 and 35 fit within 40.
TEST(RulerScale, AStartOfHalfATickPutsTheFirstTickHalfATickIn)
{
    const RulerScale scale = ComputeRulerScale(RulerUnit::uDot, 160, 1.0);
    ASSERT_DOUBLE_EQ(scale.pixelsPerTick, 10.0);
    const auto ticks = RulerTicks(scale, RulerUnit::uDot, 5, 1.0, 40);
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_EQ(ticks[0].index, 1);
    EXPECT_EQ(ticks[0].offset, 5);
    EXPECT_EQ(ticks[3].offset, 35);

    // A start on a tick keeps that tick at the origin edge.
    const auto onTick = RulerTicks(scale, RulerUnit::uDot, 30, 1.0, 40);
    ASSERT_FALSE(onTick.empty());
    EXPECT_EQ(onTick[0].index, 3);
    EXPECT_EQ(onTick[0].offset, 0);
}

TEST(RulerScale, TicksBecomeFinerOrCoarserWithTheZoom)
{
    struct Case
    {
        RulerUnit unit;
        int dpi;
        double zoom;
        double pixelsPerTick;
        int64_t numerator;
        int64_t denominator;
    };
    // Each row gives the expected pixels per tick and the unit fraction a tick stands for; for
    // centimetres at 254 dpi and zoom 1 that is 100 pixels a centimetre, 10 a tenth, while zoom
    // 0.25 leaves 25 pixels a centimetre, so whole centimetres.
    const Case cases[] = {
        {RulerUnit::uInch, 160, 1.0, 20.0, 1, 8}, // below 3 × 8: no finer ticks
        {RulerUnit::uInch, 160, 2.0, 5.0, 1, 64}, // 40 pixels a tick: eighths of eighths
        {RulerUnit::uDot, 160, 1.0, 10.0, 1, 10},
        {RulerUnit::uDot, 160, 0.5, 50.0, 1, 1}, // 5 pixels crowd: ten times coarser
        {RulerUnit::uDot, 160, 0.01, 10.0 * 0.01 * 100 * 10, 100, 1},
        {RulerUnit::uCm, 254, 1.0, 10.0, 1, 10},
        {RulerUnit::uCm, 254, 0.25, 25.0, 1, 1},
    };
    for (const Case &c : cases) {
        const RulerScale scale = ComputeRulerScale(c.unit, c.dpi, c.zoom);
        EXPECT_NEAR(scale.pixelsPerTick, c.pixelsPerTick, 1e-9) << int(c.unit) << " zoom " << c.zoom;
        EXPECT_EQ(scale.valueNumerator, c.numerator) << int(c.unit) << " zoom " << c.zoom;
        EXPECT_EQ(scale.valueDenominator, c.denominator) << int(c.unit) << " zoom " << c.zoom;
    }
}

// At 1/64 inch a tick, index 72 is 72/64 = 9/8, which stays an improper fraction rather than
// gaining a whole part.
TEST(RulerScale, InchLabelsAreFractionsInLowestTermsWithoutWholeParts)
{
    const RulerScale scale = ComputeRulerScale(RulerUnit::uInch, 160, 2.0); // 1/64 a tick
    EXPECT_EQ(RulerLabel(scale, RulerUnit::uInch, 8), "1/8");
    EXPECT_EQ(RulerLabel(scale, RulerUnit::uInch, 32), "1/2");
    EXPECT_EQ(RulerLabel(scale, RulerUnit::uInch, 64), "1");
    EXPECT_EQ(RulerLabel(scale, RulerUnit::uInch, 72), "9/8");
    EXPECT_EQ(RulerLabel(scale, RulerUnit::uInch, -72), "-9/8");
    EXPECT_EQ(RulerLabel(scale, RulerUnit::uInch, 0), "0");
    const RulerScale coarse = ComputeRulerScale(RulerUnit::uDot, 160, 0.5); // 1 a tick
    // Labels that are not inch fractions carry two decimals even for whole values.
    EXPECT_EQ(RulerLabel(coarse, RulerUnit::uDot, 30), "30.00");
}

// Inch indices on multiples of 8 rank 1 and others 2; in the base-10 units multiples of 10 rank 0,
// other multiples of 5 rank 2 and the rest 3, with negative indices ranked alike.
TEST(RulerScale, TickLevelsByUnit)
{
    struct Case
    {
        RulerUnit unit;
        int64_t index;
        int level;
    };
    const Case cases[] = {
        {RulerUnit::uInch, 0, 1}, {RulerUnit::uInch, 16, 1}, {RulerUnit::uInch, 4, 2},  {RulerUnit::uInch, -3, 2},
        {RulerUnit::uCm, 0, 0},   {RulerUnit::uCm, 20, 0},   {RulerUnit::uCm, 5, 2},    {RulerUnit::uCm, 15, 2},
        {RulerUnit::uCm, 7, 3},   {RulerUnit::uDot, -5, 2},  {RulerUnit::uDot, -10, 0}, {RulerUnit::uDot, -1, 3},
    };
    for (const Case &c : cases) {
        // Inches divide in eighths, the other units in tenths.
        const int b = c.unit == RulerUnit::uInch ? 8 : 10;
        EXPECT_EQ(RulerTickLevel(c.unit, c.index, b), c.level) << int(c.unit) << " index " << c.index;
    }
}

// Starting 20 pixels below zero puts index −8, one inch, at offset 0 and index 0 at offset 20; 45
// pixels also reach the label at 40.
TEST(RulerScale, NegativeStartsCountBelowZero)
{
    const RulerScale scale = ComputeRulerScale(RulerUnit::uInch, 20, 1.0);
    const auto labels = Labelled(RulerTicks(scale, RulerUnit::uInch, -20, 1.0, 45));
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(RulerLabel(scale, RulerUnit::uInch, labels[0].index), "-1");
    EXPECT_EQ(labels[1].offset, 20);
    EXPECT_EQ(RulerLabel(scale, RulerUnit::uInch, labels[1].index), "0");
}

// Zero or negative resolutions, zooms that are zero, negative, NaN, infinite or extremely small or
// large all give a scale that is not Valid.
TEST(RulerScale, ResolutionsAndZoomsWithoutAScaleDrawNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        RulerUnit unit;
        int dpi;
        double zoom;
    };
    for (const Case c :
         {Case {RulerUnit::uInch, 0, 1.0}, Case {RulerUnit::uCm, -20, 1.0}, Case {RulerUnit::uDot, 160, 0.0},
          Case {RulerUnit::uInch, 20, 0.0}, Case {RulerUnit::uInch, 20, -2.0}, Case {RulerUnit::uCm, 20, nan},
          Case {RulerUnit::uDot, 20, infinity}, Case {RulerUnit::uDot, 20, 1e-300},
          Case {RulerUnit::uInch, 20, 1e300}}) {
        const RulerScale scale = ComputeRulerScale(c.unit, c.dpi, c.zoom);
        EXPECT_FALSE(scale.Valid()) << int(c.unit) << " " << c.dpi << " " << c.zoom;
        EXPECT_TRUE(RulerTicks(scale, c.unit, 0, c.zoom, 1000).empty());
    }
    // A valid scale still gives no ticks for a length of zero or less.
    EXPECT_TRUE(RulerTicks(ComputeRulerScale(RulerUnit::uDot, 20, 1.0), RulerUnit::uDot, 0, 1.0, 0).empty());
    EXPECT_TRUE(RulerTicks(ComputeRulerScale(RulerUnit::uDot, 20, 1.0), RulerUnit::uDot, 0, 1.0, -5).empty());
}

} // namespace
} // namespace wc
