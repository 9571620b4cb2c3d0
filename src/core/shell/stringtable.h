#pragma once

#include "shell/inifile.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace wc {

// The language file of a UI language ("<language>.tdw" in the data folder) together with the English
// file that supplies every entry the language file leaves empty. Read once and shared by the tables.
class LanguageFiles
{
public:
    static constexpr const char *FallbackLanguage = "English";

    // Reads both files; a missing file reads as empty. A language name that is not a plain name
    // (letters, digits, blanks, "-" and "_") is not used as a file name: English is read instead.
    void Load(const QString &folder, const QString &language);

    const QString &Language() const { return m_language; }
    const IniFile &LanguageFile() const
    {
        return m_language == QLatin1String(FallbackLanguage) ? m_fallback : m_file;
    }
    const IniFile &FallbackFile() const { return m_fallback; }

    // Whether a name can serve as a language (and so as a file name in the data folder).
    static bool IsPlainLanguageName(const QString &language);

private:
    QString m_language = QString::fromLatin1(FallbackLanguage);
    IniFile m_file;
    IniFile m_fallback;
};

// The numbered texts of one section of the language files.
class TStringTable
{
public:
    TStringTable() = default;

    // Loads `section` for `language` from the language files in `folder`. The number of entries is
    // `Length` of the section in the language file alone; each entry comes from the language file, or
    // from the English file where the language file leaves it empty; the two characters backslash
    // and "n" become a carriage return and a line feed. False (and no entries) when the language file
    // gives no positive length.
    bool Load(const QString &folder, const QString &language, const QString &section);
    bool Load(const LanguageFiles &files, const QString &section);

    // Entry i, or the empty text when i is out of range.
    QString Get(int32_t i) const;
    int32_t Count() const { return m_count; }

private:
    int32_t m_count = 0;
    // Entries up to the highest one either file holds; those beyond are empty.
    QStringList m_texts;
};

} // namespace wc
