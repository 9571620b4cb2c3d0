/*
 * Checks how the interface and control fonts are chosen from the environment font, the settings
 * font and the language, and how the Korean and Chinese fonts are picked from the installed
 * families.
 */
#include "shell/fontrules.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

// Fixed rules keep the cases independent of the fonts installed on the test machine.
const FontRules kRules {"DejaVu Sans", "Noto Sans CJK KR", "Noto Sans CJK SC"};

TEST(FontRules, UiFontNameFollowsSettingsAndLanguage)
{
    const struct
    {
        const char *environment;
        const char *settings;
        const char *language;
        const char *expected;
    } cases[] = {
        {"", "", "English", "DejaVu Sans"},
        {"Arial", "", "English", "Arial"},
        {"Arial", "Liberation Serif", "English", "Liberation Serif"},
        {"MS Sans Serif", "", "Korean", "Noto Sans CJK KR"},
        {"Microsoft Sans Serif", "", "korean", "Noto Sans CJK KR"},
        {"dejavu sans", "", "Korean", "Noto Sans CJK KR"},
        {"Arial", "", "Korean", "Arial"},
        {"Arial", "MS Sans Serif", "Korean", "Noto Sans CJK KR"},
        {"MS Sans Serif", "", "English", "MS Sans Serif"},
        {"MS Sans Serif", "", "Chinese", "MS Sans Serif"},
    };
    // A settings name, when given, wins over the environment one, and an empty pair gives the
    // default. For Korean, matched without case, MS Sans Serif, Microsoft Sans Serif and the
    // default family in any case are replaced by the Korean font, while Arial stays; English and
    // Chinese keep MS Sans Serif.
    for (const auto &c : cases)
        EXPECT_EQ(UiFontName(c.environment, c.settings, c.language, kRules), c.expected)
            << c.environment << " / " << c.settings << " / " << c.language;
}

TEST(FontRules, ChineseControlsAlwaysUseTheChineseFont)
{
    // For Chinese the control font is replaced whatever it was, even by way of the Korean font;
    // other languages keep it.
    EXPECT_EQ(ControlFontName("Arial", "Chinese", kRules), "Noto Sans CJK SC");
    EXPECT_EQ(ControlFontName("Noto Sans CJK KR", "Chinese", kRules), "Noto Sans CJK SC");
    EXPECT_EQ(ControlFontName("Arial", "Korean", kRules), "Arial");
    EXPECT_EQ(ControlFontName("Arial", "English", kRules), "Arial");
}

TEST(FontRules, CjkFontsAreTheFirstInstalledCandidates)
{
    const QStringList installed = {"DejaVu Sans", "wenquanyi micro hei", "NanumGothic", "Noto Sans KR"};
    // Korean takes Noto Sans KR although NanumGothic is listed earlier, so the candidate order
    // decides and not the installed order; with no candidate installed, both fall back to the
    // default family.
    const FontRules rules = MakeFontRules("DejaVu Sans", installed);
    EXPECT_EQ(rules.defaultFontName, "DejaVu Sans");
    EXPECT_EQ(rules.koreanFontName, "Noto Sans KR");
    EXPECT_EQ(rules.chineseFontName, "wenquanyi micro hei");
    const FontRules bare = MakeFontRules("DejaVu Sans", {"DejaVu Sans"});
    EXPECT_EQ(bare.koreanFontName, "DejaVu Sans");
    EXPECT_EQ(bare.chineseFontName, "DejaVu Sans");
}

} // namespace
} // namespace wc
