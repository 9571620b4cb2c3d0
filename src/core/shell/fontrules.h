#pragma once

#include <QString>
#include <QStringList>

namespace wc {

// The fonts the user interface uses for its languages.
struct FontRules
{
    QString defaultFontName; // the desktop's default sans font: the font when nothing else is chosen
    QString koreanFontName; // replaces the default font when the language is Korean
    QString chineseFontName; // the font of every labelled control when the language is Chinese
};

// Families that hold Korean and Chinese (simplified) characters, best first.
QStringList KoreanFontCandidates();
QStringList ChineseFontCandidates();

// The first candidate among the installed families (compared without case, returned as installed),
// or an empty text when none is installed.
QString FirstInstalledFont(const QStringList &candidates, const QStringList &installedFamilies);

// Rules for a desktop: the CJK fonts are the first installed candidates, else the default font.
FontRules MakeFontRules(const QString &desktopDefaultFont, const QStringList &installedFamilies);

// The name of the UI font at start-up: `Font`/`Name` of Environment.ini (the caller passes the
// default font name when it is not set), replaced by the settings' `DefaultFontName` when that is not
// empty; with the language Korean a default font without Korean characters (the desktop default and
// the two old default names) becomes the Korean font.
QString UiFontName(const QString &environmentName, const QString &settingsName, const QString &language,
                   const FontRules &rules);

// The font name of a window's labelled controls: the UI font, or the Chinese font whenever the
// language is Chinese.
QString ControlFontName(const QString &uiFontName, const QString &language, const FontRules &rules);

} // namespace wc
