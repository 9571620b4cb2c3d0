#include "shell/stringtable.h"

#include <QDir>

#include <algorithm>

namespace wc {

namespace {

// Entry keys are decimal numbers without leading zeros; returns -1 for any other key.
int32_t EntryNumber(const QString &key)
{
    if (key.isEmpty() || key.size() > 10 || (key.size() > 1 && key.front() == u'0'))
        return -1;
    for (QChar c : key)
        if (c < u'0' || c > u'9')
            return -1;
    bool ok = false;
    const qlonglong v = key.toLongLong(&ok);
    return ok && v <= INT32_MAX ? static_cast<int32_t>(v) : -1;
}

// The language file of a language in the folder. Language names are not case-sensitive, as the
// settings may spell them either way: "korean" finds "Korean.tdw".
QString LanguageFilePath(const QDir &dir, const QString &language)
{
    const QString name = language + QLatin1String(".tdw");
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList files = dir.entryList({QStringLiteral("*.tdw")}, QDir::Files);
    for (const QString &file : files)
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(file);
    return dir.filePath(name);
}

} // namespace

bool LanguageFiles::IsPlainLanguageName(const QString &language)
{
    if (language.trimmed().isEmpty() || language.size() > 64)
        return false;
    for (QChar c : language)
        if (!c.isLetterOrNumber() && c != u' ' && c != u'-' && c != u'_')
            return false;
    return true;
}

void LanguageFiles::Load(const QString &folder, const QString &language)
{
    const QDir dir(folder);
    m_language = IsPlainLanguageName(language) ? language : QString::fromLatin1(FallbackLanguage);
    if (m_language.compare(QLatin1String(FallbackLanguage), Qt::CaseInsensitive) == 0)
        m_language = QString::fromLatin1(FallbackLanguage);
    m_fallback.Load(LanguageFilePath(dir, QString::fromLatin1(FallbackLanguage)));
    if (m_language == QLatin1String(FallbackLanguage))
        m_file = IniFile();
    else
        m_file.Load(LanguageFilePath(dir, m_language));
}

bool TStringTable::Load(const QString &folder, const QString &language, const QString &section)
{
    LanguageFiles files;
    files.Load(folder, language);
    return Load(files, section);
}

bool TStringTable::Load(const LanguageFiles &files, const QString &section)
{
    m_count = 0;
    m_texts.clear();
    const IniFile &language = files.LanguageFile();
    const int32_t count = language.ReadInteger(section, QStringLiteral("Length"), 0);
    if (count <= 0)
        return false;
    m_count = count;

    // Only keys that exist can give a text, so the work follows the keys of the two files rather than
    // the stated length (a damaged file may state any length).
    int32_t highest = -1;
    for (const IniFile *file : {&language, &files.FallbackFile()})
        for (const QString &key : file->Keys(section)) {
            const int32_t n = EntryNumber(key);
            if (n >= 0 && n < count)
                highest = std::max(highest, n);
        }
    for (int32_t i = 0; i <= highest; ++i) {
        const QString key = QString::number(i);
        QString text = language.ReadString(section, key);
        if (text.isEmpty())
            text = files.FallbackFile().ReadString(section, key);
        text.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
        m_texts << text;
    }
    return true;
}

QString TStringTable::Get(int32_t i) const
{
    if (i < 0 || i >= m_count || i >= m_texts.size())
        return {};
    return m_texts.at(i);
}

} // namespace wc
