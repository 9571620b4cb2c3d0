/*
 * Tests the yarn count-unit table, conversions between units, yarn diameter, twist in TPI and TPM,
 * and ply copying, totals and labels. Each test builds its own values and runs on its own. Twist
 * values follow a sign convention: the value that was set is stored positive, and the one derived
 * from it is stored negative. The Ply helper gives a default TInfor with only its unit and count
 * changed.
 */
#include "yarn/yarn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wc {
namespace {

using namespace CountUnit;

// Every unit code must round-trip through its index and name. The two odd codes show that index
// and name are found by separate rules: 0x05 gives index 1 but the name Tex.
TEST(CountUnits, IndexesCodesAndNames)
{
    struct Case
    {
        uint8_t code;
        int index;
        const char *name;
    };
    const Case cases[] = {
        {Tex, 0, "Tex"},         {Denier, 1, "Denier"}, {Cotton, 2, "Cotton"},
        {Worsted, 3, "Worsted"}, {Woolen, 4, "Y.S.W"},  {Linen, 5, "Linen"},
        {0x05, 1, "Tex"},        {0x84, 5, "Cotton"}, // odd codes: index and name group differently
    };
    for (const Case &c : cases) {
        EXPECT_EQ(UnitIndexOfCode(c.code), c.index) << int(c.code);
        EXPECT_EQ(UnitNameOfCode(c.code), QString::fromLatin1(c.name)) << int(c.code);
    }
    // Indexes past the last one, such as 6 and 99, clamp to Linen rather than failing.
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(UnitIndexOfCode(UnitCodeOfIndex(i)), i);
    EXPECT_EQ(UnitCodeOfIndex(6), Linen);
    EXPECT_EQ(UnitCodeOfIndex(99), Linen);
    EXPECT_EQ(UnitChoiceCaption(0), QStringLiteral("Common [Tex]"));
    EXPECT_EQ(UnitChoiceCaption(3), QStringLiteral("Worsted, Silk [Worsted]"));
    // One-over units are the ones whose labels print as 1/count, as the label test at the end
    // shows for Worsted and Woolen.
    EXPECT_TRUE(IsOneOverUnit(Worsted));
    EXPECT_TRUE(IsOneOverUnit(Woolen));
    EXPECT_FALSE(IsOneOverUnit(Cotton));
    EXPECT_FALSE(IsOneOverUnit(Denier));
}

TEST(CountUnits, ConversionBetweenEveryPairOfUnits)
{
    struct Case
    {
        double x;
        uint8_t from, to;
        int32_t want;
    };
    // Worked by hand from the factor table: round = add 0.5 and truncate; Tex <-> indirect divides the
    // rounded Denier-based value by 9.
    const Case cases[] = {
        {10, Tex, Denier, 90},      {150, Denier, Tex, 17},    {16.5, Tex, Denier, 149},  {10, Tex, Cotton, 59},
        {20, Tex, Worsted, 44},     {30, Tex, Woolen, 64},     {40, Tex, Linen, 41},      {30, Cotton, Tex, 19},
        {48, Worsted, Tex, 18},     {10, Woolen, Tex, 193},    {25, Linen, Tex, 66},      {150, Denier, Cotton, 35},
        {150, Denier, Worsted, 53}, {70, Denier, Woolen, 249}, {40, Denier, Linen, 372},  {40, Cotton, Denier, 133},
        {60, Worsted, Denier, 133}, {20, Woolen, Denier, 872}, {30, Linen, Denier, 496},  {30, Cotton, Worsted, 45},
        {30, Cotton, Woolen, 98},   {30, Cotton, Linen, 84},   {40, Worsted, Cotton, 27}, {40, Worsted, Woolen, 88},
        {40, Worsted, Linen, 75},   {50, Woolen, Cotton, 15},  {50, Woolen, Worsted, 23}, {50, Woolen, Linen, 43},
        {20, Linen, Cotton, 7},     {20, Linen, Worsted, 11},  {20, Linen, Woolen, 23},
    };
    // Marks each from/to pair that was tested. The loop below then requires every pair of
    // different units to be covered and no same-unit case. Tex to Denier appears twice, which is
    // harmless.
    int pairs[kCount][kCount] = {};
    for (const Case &c : cases) {
        EXPECT_EQ(ConvertCount(c.x, c.from, c.to), c.want) << c.x << " " << int(c.from) << "->" << int(c.to);
        pairs[UnitIndexOfCode(c.from)][UnitIndexOfCode(c.to)] = 1;
    }
    for (int a = 0; a < kCount; ++a)
        for (int b = 0; b < kCount; ++b)
            EXPECT_EQ(pairs[a][b], a != b ? 1 : 0) << a << "," << b;
}

// A zero, negative or NaN count means no count and converts to 0 for every pair tried. Results too
// large for int32 saturate at its maximum instead of wrapping.
TEST(CountUnits, NoCountConvertsToNoCount)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (uint8_t from : {Tex, Denier, Cotton, Linen}) {
        for (uint8_t to : {Tex, Denier, Worsted}) {
            EXPECT_EQ(ConvertCount(0, from, to), 0);
            EXPECT_EQ(ConvertCount(-5, from, to), 0);
            EXPECT_EQ(ConvertCount(nan, from, to), 0);
        }
    }
    EXPECT_EQ(ConvertCount(1e-12, Denier, Cotton), std::numeric_limits<int32_t>::max()); // clamped
    EXPECT_EQ(ConvertCount(1e12, Cotton, Worsted), std::numeric_limits<int32_t>::max());
}

// Tex and Denier grow with the square root of the count. Cotton, Worsted, Woolen and Linen shrink
// with it, each by its own constant. The odd codes 0x05 and 0x85 use the Tex and Cotton formulas.
TEST(YarnDiameter, ValuesForEveryUnit)
{
    struct Case
    {
        int16_t count;
        uint8_t code;
        double want;
    };
    const Case cases[] = {
        {16, Tex, 4 * 160 / 674.33},
        {300, Denier, std::sqrt(300.0) * 160 / 2023},
        {30, Cotton, 160 / (std::sqrt(30.0) * 26.95)},
        {36, Worsted, 160 / (6 * 21.3)},
        {25, Woolen, 160 / (5 * 13.5)},
        {16, Linen, 160 / (4 * 16.0)},
        {16, 0x05, 4 * 160 / 674.33},
        {25, 0x85, 160 / (5 * 26.95)},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(YarnDiameter(160, c.count, c.code), c.want) << int(c.code);
    EXPECT_NEAR(YarnDiameter(160, 16, Tex), 0.949, 5e-4);
    EXPECT_NEAR(YarnDiameter(160, 300, Denier), 1.37, 5e-3);
    // A zero or negative count, or zero dots per inch, gives a diameter of 0 rather than NaN or a
    // division by zero.
    EXPECT_EQ(YarnDiameter(160, 0, Cotton), 0.0);
    EXPECT_EQ(YarnDiameter(160, -4, Tex), 0.0);
    EXPECT_EQ(YarnDiameter(0, 30, Cotton), 0.0);
}

TEST(Twist, DerivationsAndConvention)
{
    // 5 TPI is 5 / 0.0254 = 196.85 TPM, truncated to 196 and negated because it is derived. 600
    // TPM is 15.24 TPI, giving -15.
    EXPECT_EQ(TpmFromTpi(5), -196);
    EXPECT_EQ(TpiFromTpm(600), -15);
    // The 1 / 2.54 factor in extended precision lands just below whole values.
    EXPECT_EQ(TpmFromTpi(127), -4999);
    EXPECT_EQ(TpmFromTpi(254), -9999);
    EXPECT_EQ(TpiFromTpm(5000), -127);
    EXPECT_EQ(TpmFromTpi(0), 0);
    // Even the largest TPI still yields a negative derived value; the result saturates instead of
    // overflowing.
    EXPECT_EQ(TpmFromTpi(std::numeric_limits<int32_t>::max()), -std::numeric_limits<int32_t>::max());

    // A default ply has TPI as its primary twist. SetTwistByTpm flips which value is primary and
    // rederives the other one.
    TInfor ply;
    EXPECT_EQ(ply.count, 5);
    EXPECT_EQ(ply.tpi, 5);
    EXPECT_EQ(ply.tpm, -196);
    EXPECT_TRUE(ply.TpiIsPrimary());
    ply.SetTwistByTpm(600);
    EXPECT_EQ(ply.tpi, -15);
    EXPECT_FALSE(ply.TpiIsPrimary());
    EXPECT_EQ(ply.TpiMagnitude(), 15);
    EXPECT_EQ(ply.TpmMagnitude(), 600);
    // The magnitude of INT32_MIN saturates to INT32_MAX, because its negation does not fit in
    // int32.
    ply.tpi = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(ply.TpiMagnitude(), std::numeric_limits<int32_t>::max());

    // TYarnData shares the same setters and sign convention as a ply.
    TYarnData yarn;
    yarn.SetTwistByTpi(5);
    EXPECT_EQ(yarn.tpm, -196);
    EXPECT_TRUE(yarn.TpiIsPrimary());
    yarn.SetTwistByTpm(600);
    EXPECT_EQ(yarn.TpiMagnitude(), 15);
}

TEST(Twist, SmallestUsableTwist)
{
    EXPECT_FALSE(IsUsableTwist(0, true));
    EXPECT_TRUE(IsUsableTwist(1, true));
    EXPECT_FALSE(IsUsableTwist(-3, true));
    EXPECT_FALSE(IsUsableTwist(39, false)); // 0.99 TPI
    EXPECT_TRUE(IsUsableTwist(40, false));
    // At scale 1 the pitch is 160 dots divided by the twist magnitude and truncated, so 160 / 3
    // gives 53. A zero twist gives pitch 0.
    EXPECT_EQ(TwistPitch(1.0, 5), 32);
    EXPECT_EQ(TwistPitch(1.0, -5), 32);
    EXPECT_EQ(TwistPitch(10.54, 0), 0);
    EXPECT_EQ(TwistPitch(1.0, 3), 53);
}

// Copy takes the colours and the segment values as they are, but renumbers segment indexes by
// position: 7, 9, -1 become 0, 1, 2.
TEST(Ply, CopyRenumbersSegments)
{
    TInfor a;
    a.yarnType = YarnMelange;
    a.colorCount = 3;
    a.colors[2] = RGBQuad::FromRGB(1, 2, 3);
    a.segments = {{7, 50}, {9, 25}, {-1, 25}};
    a.segmentCount = 3;
    TInfor b;
    b.Copy(a);
    EXPECT_EQ(b.colors, a.colors);
    EXPECT_EQ(b.segmentCount, 3);
    ASSERT_EQ(b.segments.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b.segments[size_t(i)].index, i);
        EXPECT_EQ(b.segments[size_t(i)].value, a.segments[size_t(i)].value);
    }
}

TInfor Ply(uint8_t unit, int32_t count)
{
    TInfor p;
    p.unit = unit;
    p.count = count;
    return p;
}

// A single ply is returned unchanged, even if its unit differs from the target. Cotton is
// indirect, so two 30s combine to 15. 10 Tex is 90 Denier, so adding 60 Denier gives 150. Plies
// with a zero count add nothing.
TEST(Ply, ResultantCount)
{
    EXPECT_EQ(ResultantCount({Ply(Tex, 10)}, Denier, false), 10); // one ply: unchanged
    EXPECT_EQ(ResultantCount({Ply(Denier, 75), Ply(Denier, 75)}, Denier, false), 150);
    EXPECT_EQ(ResultantCount({Ply(Cotton, 30), Ply(Cotton, 30)}, Cotton, false), 15);
    EXPECT_EQ(ResultantCount({Ply(Tex, 10), Ply(Denier, 60)}, Denier, false), 150);
    EXPECT_EQ(ResultantCount({Ply(Tex, 10), Ply(Denier, 60)}, Denier, true), 70);
    EXPECT_EQ(ResultantCount({Ply(Cotton, 30), Ply(Cotton, 0)}, Cotton, false), 30); // "None" adds nothing
    EXPECT_EQ(ResultantCount({Ply(Cotton, 0), Ply(Cotton, 0)}, Cotton, false), 0);
    EXPECT_EQ(ResultantCount({}, Cotton, false), 0);
}

TEST(Ply, LabelTexts)
{
    TInfor p = Ply(Cotton, 30);
    p.yarnType = YarnMelange;
    // A zero count prints "None" in place of the type and count.
    EXPECT_EQ(PlyLineText(1, p, Worsted), QStringLiteral("1)   Melange ,  1/30"));
    EXPECT_EQ(PlyLineText(1, p, Cotton), QStringLiteral("1)   Melange ,  30/1"));
    p.count = 0;
    EXPECT_EQ(PlyLineText(2, p, Cotton), QStringLiteral("2)   None"));
    EXPECT_EQ(PlyUnitText(Woolen), QStringLiteral("(Unit : Y.S.W )"));
    EXPECT_EQ(CountLabelText(48, Woolen), QStringLiteral("1/48"));
    EXPECT_EQ(CountLabelText(48, Linen), QStringLiteral("48/1"));
}

} // namespace
} // namespace wc
