/*
 * Checks the display helpers: half-up number formatting with trailing zeros dropped, yarn letters
 * and bar labels, validation and parsing of typed whole and real numbers, and the language code
 * pages that turn text into bytes and back.
 */
#include "shell/codepage.h"
#include "shell/displaytext.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

TEST(FormatNumber, RoundsHalfUpAndDropsTrailingZeros)
{
    const struct
    {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {20, 2, "20"},
        {20.5, 2, "20.5"},
        {2.675, 2, "2.68"},
        {1.005, 2, "1.01"},
        {0.004, 2, "0"},
        {0.005, 2, "0.01"},
        {105, 2, "105"},
        {1.23456, 3, "1.235"},
        {1.9999, 2, "2"},
        {7.5, 0, "8"},
        {-1.234, 2, "-1.23"},
        {-0.001, 2, "0"},
        {1234567.891, 2, "1234567.89"},
    };
    // 2.675 and 1.005 are held in binary just below the half, so getting 2.68 and 1.01 requires
    // rounding the decimal value and not the raw double; -0.001 must print "0", never "-0".
    for (const auto &c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value;
}

TEST(Labels, YarnLettersAndBarLabels)
{
    EXPECT_EQ(YarnLetter(0), QStringLiteral("A"));
    EXPECT_EQ(YarnLetter(1), QStringLiteral("B"));
    EXPECT_EQ(YarnLetter(25), QStringLiteral("Z"));
    // Past Z the letters continue in pairs, so 26 gives AA.
    EXPECT_EQ(YarnLetter(26), QStringLiteral("AA"));
    EXPECT_EQ(BarButtonLabel(3, BarLabelMode::Layer), QStringLiteral("Layer 3"));
    EXPECT_EQ(BarButtonLabel(1, BarLabelMode::GuideBar), QStringLiteral("GB 1"));
    // BarButtonLabel prints its number as given, while BarShortLabel adds one: 6 gives L7.
    EXPECT_EQ(BarShortLabel(6), QStringLiteral("L7"));
}

TEST(NumberEntry, WholeAndRealTexts)
{
    const struct
    {
        const char *text;
        bool whole;
        bool real;
    } cases[] = {
        {"20", true, true},   {"-2", false, false},     {"20.5", false, true}, {"20.", false, true},
        {".5", false, true},  {"20.5.1", false, false}, {"", false, false},    {"1e3", false, false},
        {" 1", false, false}, {".", false, false},
    };
    // Whole texts are digits only, with no sign, blank or exponent; real texts allow one point
    // with digits on at least one side, so "20." and ".5" pass but "." alone does not.
    for (const auto &c : cases) {
        EXPECT_EQ(IsWholeNumberText(QString::fromLatin1(c.text)), c.whole) << c.text;
        EXPECT_EQ(IsRealNumberText(QString::fromLatin1(c.text)), c.real) << c.text;
    }
    double v = 0;
    EXPECT_TRUE(ParseRealNumber(QStringLiteral("20."), &v));
    EXPECT_EQ(v, 20.0);
    EXPECT_TRUE(ParseRealNumber(QStringLiteral(".5"), &v));
    EXPECT_EQ(v, 0.5);
    int n = 0;
    // Eleven digits overflow int and are refused, while leading zeros are accepted.
    EXPECT_FALSE(ParseWholeNumber(QStringLiteral("99999999999"), &n));
    EXPECT_TRUE(ParseWholeNumber(QStringLiteral("0042"), &n));
    EXPECT_EQ(n, 42);
    // The second argument says whether a point may be typed; a minus sign is refused, and
    // backspace (code 8) passes even when points are not allowed.
    EXPECT_TRUE(AcceptsNumberKey(u'.', true));
    EXPECT_FALSE(AcceptsNumberKey(u'.', false));
    EXPECT_FALSE(AcceptsNumberKey(u'-', true));
    EXPECT_TRUE(AcceptsNumberKey(QChar(8), false)); // backspace
}

TEST(CodePage, DecodesAndEncodesTheLanguageCodePages)
{
    EXPECT_EQ(CodePage::ForLanguage(QStringLiteral("English")).Decode("caf\xE9"), QStringLiteral("café"));
    EXPECT_EQ(CodePage::ForLanguage(QStringLiteral("English")).Encode(QStringLiteral("café")), "caf\xE9");
    const CodePage korean = CodePage::ForLanguage(QStringLiteral("Korean"));
    const std::string bytes = korean.Encode(QStringLiteral("한글"));
    // The two Korean characters take two bytes each in the Korean code page.
    EXPECT_EQ(bytes.size(), 4u);
    EXPECT_EQ(korean.Decode(bytes), QStringLiteral("한글"));
    // A default CodePage writes '?' for each character it cannot encode.
    EXPECT_EQ(CodePage().Encode(QStringLiteral("a한b")), "a?b");
}

} // namespace
} // namespace wc
