/*
 * Chooses the interface and control font names by language. Each CJK font is the first entry of a
 * fixed candidate list found among the installed families, with the desktop default as fallback;
 * UiFontName and ControlFontName then apply these rules to the names read at start-up.
 */
#include "shell/fontrules.h"

namespace wc {

namespace {

bool Is(const QString &language, const char *name)
{
    return language.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList KoreanFontCandidates()
{
    return {QStringLiteral("Noto Sans CJK KR"), QStringLiteral("Noto Sans KR"), QStringLiteral("NanumGothic"),
            QStringLiteral("UnDotum"), QStringLiteral("Baekmuk Gulim")};
}

QStringList ChineseFontCandidates()
{
    return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
            QStringLiteral("AR PL UMing CN")};
}

QString FirstInstalledFont(const QStringList &candidates, const QStringList &installedFamilies)
{
    // The candidates drive the outer loop, so the best candidate wins whatever the order of the
    // installed list, and the family comes back in its installed spelling.
    for (const QString &candidate : candidates)
        for (const QString &family : installedFamilies)
            if (family.compare(candidate, Qt::CaseInsensitive) == 0)
                return family;
    return {};
}

FontRules MakeFontRules(const QString &desktopDefaultFont, const QStringList &installedFamilies)
{
    FontRules rules;
    rules.defaultFontName = desktopDefaultFont;
    rules.koreanFontName = FirstInstalledFont(KoreanFontCandidates(), installedFamilies);
    if (rules.koreanFontName.isEmpty())
        rules.koreanFontName = desktopDefaultFont;
    rules.chineseFontName = FirstInstalledFont(ChineseFontCandidates(), installedFamilies);
    if (rules.chineseFontName.isEmpty())
        rules.chineseFontName = desktopDefaultFont;
    return rules;
}

QString UiFontName(const QString &environmentName, const QString &settingsName, const QString &language,
                   const FontRules &rules)
{
    // Precedence: a non-empty settings name, then a non-empty environment name, then the desktop
    // default.
    QString name = environmentName.isEmpty() ? rules.defaultFontName : environmentName;
    if (!settingsName.isEmpty())
        name = settingsName;
    if (Is(language, "Korean")) {
        // Only the default font and the two old names are swapped; any other chosen font is kept
        // under Korean too.
        const bool withoutKorean = name.compare(rules.defaultFontName, Qt::CaseInsensitive) == 0
            || Is(name, "MS Sans Serif") || Is(name, "Microsoft Sans Serif");
        if (withoutKorean)
            name = rules.koreanFontName;
    }
    return name;
}

QString ControlFontName(const QString &uiFontName, const QString &language, const FontRules &rules)
{
    // Chinese overrides the UI font for controls even when the user chose a font.
    return Is(language, "Chinese") ? rules.chineseFontName : uiFontName;
}

} // namespace wc
