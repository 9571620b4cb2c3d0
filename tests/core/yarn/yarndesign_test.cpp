// The yarn design window's arithmetic: lengths, the total count, the fancy measure and file names.
#include "yarn/yarndesign.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wc {
namespace {

using namespace CountUnit;

TEST(YarnDesignArithmetic, LengthsFitTheirSixteenBits)
{
    EXPECT_EQ(LengthDots(1, false), 160);
    EXPECT_EQ(LengthDots(1, true), 62); // 62.99 truncated
    EXPECT_EQ(LengthDots(0.1, true), 6);
    EXPECT_EQ(LengthDots(0, true), 0);
    EXPECT_DOUBLE_EQ(LengthValue(160, false), 1.0);
    EXPECT_DOUBLE_EQ(LengthValue(160, true), 2.54);
    // The length box never takes a value whose dots would not fit: no wrap to a negative length.
    EXPECT_DOUBLE_EQ(MaxLengthValue(false), 204.79);
    EXPECT_DOUBLE_EQ(MaxLengthValue(true), 520.19);
    for (bool cm : {false, true}) {
        EXPECT_LE(LengthDots(MaxLengthValue(cm), cm), kMaxYarnLengthDots);
        EXPECT_GT(LengthDots(std::round(MaxLengthValue(cm) * 100 + 1) / 100, cm), kMaxYarnLengthDots);
    }
}

TEST(YarnDesignArithmetic, TotalCount)
{
    TInfor denier, tex;
    denier.unit = Denier;
    denier.count = 150;
    tex.unit = Tex;
    tex.count = 17;
    std::vector<TInfor> plies {denier, tex};
    SetPlyCountsFromTotal(plies, Denier, 300);
    EXPECT_EQ(plies[0].count, 300);
    EXPECT_EQ(plies[1].count, 33); // 300 Denier in Tex
    // Plies of one count and unit all take the total as it is.
    tex.count = 5;
    std::vector<TInfor> alike {tex, tex};
    SetPlyCountsFromTotal(alike, Denier, 300);
    EXPECT_EQ(alike[0].count, 300);
    EXPECT_EQ(alike[1].count, 300);

    EXPECT_EQ(ShownTotalCount(150, 300, +1, false), 300);
    EXPECT_EQ(ShownTotalCount(150, 300, -1, false), 150);
    EXPECT_EQ(ShownTotalCount(150, 75, -1, false), 75);
    EXPECT_EQ(ShownTotalCount(150, 300, 0, false), 150);
    EXPECT_EQ(ShownTotalCount(150, 299.6, 0, true), 300);

    EXPECT_EQ(OfferedYarnUnits({denier, tex}), (std::array<bool, 6> {true, true, false, false, false, false}));
    TInfor linen;
    linen.unit = Linen;
    EXPECT_EQ(OfferedYarnUnits({linen}), (std::array<bool, 6> {true, false, false, false, false, true}));
}

TEST(YarnDesignArithmetic, MeasureAndFileNames)
{
    EXPECT_EQ(FancyMeasureText(160, 1, false), QStringLiteral("1.00"));
    EXPECT_EQ(FancyMeasureText(80, 8, true), QStringLiteral("0.16")); // 10 dots
    EXPECT_EQ(FancyMeasureText(5, 0, true), QStringLiteral("0.00"));

    struct Case
    {
        const char *typed;
        const char *file; // nullptr: refused
    };
    const Case cases[] = {
        {"mine", "mine.yan"},
        {"mine.yan", "mine.yan"},
        {"MINE.YAN", "MINE.YAN"},
        {" twisted ", "twisted.yan"},
        {"mine.txt", "mine.txt.yan"},
        {"", nullptr},
        {"..", nullptr},
        {"a/b", nullptr},
        {"..\\up", nullptr},
        {"/etc/x.yan", nullptr},
    };
    for (const Case &c : cases) {
        const std::optional<QString> name = YarnDesignFileName(QString::fromUtf8(c.typed));
        if (c.file)
            EXPECT_EQ(name, QString::fromUtf8(c.file)) << c.typed;
        else
            EXPECT_FALSE(name.has_value()) << c.typed;
    }
}

} // namespace
} // namespace wc
