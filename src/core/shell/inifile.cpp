/*
 * Keeps an INI file as a list of sections, each a list of lines that hold the raw bytes plus the
 * parsed key and value, so ToBytes reproduces every unchanged line exactly. Parse fills the
 * sections, with a headless block at index 0 for lines before the first header; two hashes map
 * case-folded section and key names to the first matching position. Reads go through FindSection
 * and FindLine; writes edit the line lists and must refresh the indexes, because inserting or
 * erasing shifts positions.
 */
#include "shell/inifile.h"

#include "shell/binaryio.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace wc {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Trimming and case folding make " Main " and "MAIN" find the same section.
QString Fold(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

bool HasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) || text.contains(QChar(0));
}

// The value as the profile functions return it: blanks around it dropped, one pair of enclosing
// quotes removed.
QString ProfileValue(const QString &text)
{
    QString v = text.trimmed();
    // Only matching quotes on both ends are removed: "abc" in double quotes gives abc, while mixed
    // quote marks or a lone quote stay as they are.
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == u'"' || v.front() == u'\''))
        v = v.mid(1, v.size() - 2);
    return v;
}

bool ParseInteger(const QString &text, int32_t *out)
{
    QString t = text;
    bool negative = false;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        negative = t.front() == u'-';
        t.remove(0, 1);
    }
    int base = 10;
    // A bare "0x" is not taken as a prefix and then fails on the x.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && t.size() > 2) {
        base = 16;
        t.remove(0, 2);
    } else if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    }
    // At most twelve digits keeps any accepted text within qlonglong, so toLongLong cannot
    // overflow; the int32_t range is checked below.
    if (t.isEmpty() || t.size() > 12)
        return false;
    for (QChar c : t) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool hexDigit = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!digit && !(base == 16 && hexDigit))
            return false;
    }
    bool ok = false;
    qlonglong v = t.toLongLong(&ok, base);
    if (!ok)
        return false;
    if (base == 16) {
        // Hexadecimal values name the 32 bits, as "$FFFFFFFF" reads -1.
        if (v > 0xFFFFFFFFLL)
            return false;
        // The 32 bits are reinterpreted before the sign is applied: "-$1" gives -1, while
        // "-$80000000" becomes 2147483648 after negation and is refused.
        v = static_cast<int32_t>(static_cast<uint32_t>(v));
    }
    if (negative)
        v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    *out = static_cast<int32_t>(v);
    return true;
}

} // namespace

IniFile::IniFile()
{
    Parse({});
}

IniFile::IniFile(const QString &path)
{
    Load(path);
}

bool IniFile::Load(const QString &path)
{
    // The path is stored before reading, so even after a failed load Save targets it.
    m_path = path;
    QByteArray bytes;
    if (!QFileInfo::exists(path)) {
        Parse({});
        return true;
    }
    const bool ok = ReadWholeFile(path, &bytes);
    // The bytes are parsed even when the read failed, so the old contents are replaced either way.
    Parse(bytes);
    return ok;
}

void IniFile::Parse(const QByteArray &input)
{
    m_sections.clear();
    // Section 0 is always the block before the first header, kept even when empty.
    m_sections.push_back({});
    m_bom = input.startsWith(kUtf8Bom);
    const QByteArray bytes = m_bom ? input.mid(kUtf8Bom.size()) : input;
    const qsizetype firstBreak = bytes.indexOf('\n');
    // New lines follow the line ending of the first line.
    m_cr = (firstBreak > 0 && bytes.at(firstBreak - 1) == '\r') ? QByteArray("\r") : QByteArray();
    // With a final line feed, splitting leaves an empty last part ("a\nb\n" gives a, b and an
    // empty part), which is removed; empty input counts as ending in a break, so it yields no
    // lines.
    m_endsWithLineBreak = bytes.isEmpty() || bytes.endsWith('\n');

    QList<QByteArray> rawLines = bytes.split('\n');
    if (m_endsWithLineBreak && !rawLines.isEmpty())
        rawLines.removeLast();
    for (QByteArray &raw : rawLines) {
        // The carriage return stays with its line, so lines keep their own line endings.
        const QString text = QString::fromUtf8(raw.endsWith('\r') ? raw.chopped(1) : raw).trimmed();
        Line line {raw, {}, {}};
        if (text.startsWith(QLatin1Char('['))) {
            qsizetype end = text.indexOf(QLatin1Char(']'));
            if (end < 0)
                end = text.size();
            Section section;
            section.name = text.mid(1, end - 1).trimmed();
            section.hasHeader = true;
            section.lines.push_back(std::move(line));
            m_sections.push_back(std::move(section));
            continue;
        }
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        // Comment lines and lines whose "=" comes first keep an empty key, so lookups and Keys
        // skip them.
        if (!text.startsWith(QLatin1Char(';')) && eq > 0) {
            line.key = text.left(eq).trimmed();
            line.value = ProfileValue(text.mid(eq + 1));
        }
        m_sections.back().lines.push_back(std::move(line));
    }
    RebuildIndex();
}

QByteArray IniFile::ToBytes() const
{
    QByteArray out;
    if (m_bom)
        out += kUtf8Bom;
    bool first = true;
    for (const Section &s : m_sections) {
        for (const Line &line : s.lines) {
            // Lines are joined by line feeds; carriage returns are already in raw, so CRLF files
            // round-trip unchanged.
            if (!first)
                out += '\n';
            out += line.raw;
            first = false;
        }
    }
    if (!first && m_endsWithLineBreak)
        out += '\n';
    return out;
}

bool IniFile::Save() const
{
    if (m_path.isEmpty())
        return false;
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    return WriteFileAtomically(m_path, ToBytes());
}

void IniFile::IndexSection(Section &s)
{
    s.keyIndex.clear();
    // The first of two equal keys wins: walk backwards so the earliest line is stored last.
    for (int i = static_cast<int>(s.lines.size()) - 1; i >= 0; --i) {
        const Line &line = s.lines[static_cast<size_t>(i)];
        if (!line.key.isEmpty())
            s.keyIndex.insert(Fold(line.key), i);
    }
}

void IniFile::RebuildIndex()
{
    m_sectionIndex.clear();
    // Index 0 is never indexed, so no name, not even an empty one, finds the headless block;
    // walking backwards lets the first of duplicate sections win.
    for (int i = static_cast<int>(m_sections.size()) - 1; i >= 1; --i)
        m_sectionIndex.insert(Fold(m_sections[static_cast<size_t>(i)].name), i);
    for (Section &s : m_sections)
        IndexSection(s);
}

const IniFile::Section *IniFile::FindSection(const QString &section) const
{
    const auto it = m_sectionIndex.constFind(Fold(section));
    return it == m_sectionIndex.cend() ? nullptr : &m_sections[static_cast<size_t>(*it)];
}

IniFile::Section *IniFile::FindSection(const QString &section)
{
    const auto it = m_sectionIndex.constFind(Fold(section));
    return it == m_sectionIndex.cend() ? nullptr : &m_sections[static_cast<size_t>(*it)];
}

const IniFile::Line *IniFile::FindLine(const QString &section, const QString &key) const
{
    const Section *s = FindSection(section);
    if (!s)
        return nullptr;
    const auto it = s->keyIndex.constFind(Fold(key));
    return it == s->keyIndex.cend() ? nullptr : &s->lines[static_cast<size_t>(*it)];
}

bool IniFile::HasSection(const QString &section) const
{
    return FindSection(section) != nullptr;
}

bool IniFile::HasKey(const QString &section, const QString &key) const
{
    return FindLine(section, key) != nullptr;
}

QStringList IniFile::Sections() const
{
    QStringList names;
    for (size_t i = 1; i < m_sections.size(); ++i)
        names << m_sections[i].name;
    return names;
}

QStringList IniFile::Keys(const QString &section) const
{
    QStringList keys;
    if (const Section *s = FindSection(section))
        for (const Line &line : s->lines)
            if (!line.key.isEmpty())
                keys << line.key;
    return keys;
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Line *line = FindLine(section, key);
    // A key present with an empty value gives the empty text, not the default.
    return line ? line->value : defaultValue;
}

int32_t IniFile::ReadInteger(const QString &section, const QString &key, int32_t defaultValue) const
{
    int32_t v = 0;
    // A missing key reads as empty text, which ParseInteger refuses, so the default is returned.
    return ParseInteger(ReadString(section, key), &v) ? v : defaultValue;
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    const QString text = ReadString(section, key);
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    int32_t v = 0;
    return ParseInteger(text, &v) ? v != 0 : defaultValue;
}

bool IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (sectionName.isEmpty() || keyName.isEmpty() || HasLineBreak(section) || HasLineBreak(key)
        || HasLineBreak(value) || sectionName.contains(QLatin1Char(']')) || keyName.contains(QLatin1Char('='))
        || keyName.startsWith(QLatin1Char('[')) || keyName.startsWith(QLatin1Char(';')))
        return false;

    Section *s = FindSection(sectionName);
    if (!s) {
        // A new section goes to the end of the file, after a blank line.
        const Section &last = m_sections.back();
        if (!last.lines.empty() && !last.lines.back().raw.trimmed().isEmpty())
            m_sections.back().lines.push_back({m_cr, {}, {}});
        Section added;
        added.name = sectionName;
        added.hasHeader = true;
        added.lines.push_back({"[" + sectionName.toUtf8() + "]" + m_cr, {}, {}});
        m_sections.push_back(std::move(added));
        // The added header is now the last line and its raw bytes carry no line feed, so a final
        // line feed is forced.
        m_endsWithLineBreak = true;
        RebuildIndex();
        s = &m_sections.back();
    }

    const auto it = s->keyIndex.constFind(Fold(keyName));
    if (it != s->keyIndex.cend()) {
        Line &line = s->lines[static_cast<size_t>(*it)];
        // Keeps the key's stored spelling and the old line's carriage return; ProfileValue keeps
        // the value in memory equal to what parsing the new line would give.
        line.raw = line.key.toUtf8() + '=' + value.toUtf8() + (line.raw.endsWith('\r') ? "\r" : "");
        line.value = ProfileValue(value);
        return true;
    }
    // A new key follows the last non-blank line of its section.
    size_t at = s->lines.size();
    // Steps back over trailing blank lines but never above the header: for [Main], Bar=1 and two
    // blank lines the new key goes in at 2, right after Bar=1.
    while (at > (s->hasHeader ? 1u : 0u) && s->lines[at - 1].raw.trimmed().isEmpty())
        --at;
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at),
                    Line {keyName.toUtf8() + '=' + value.toUtf8() + m_cr, keyName, ProfileValue(value)});
    // Positions after the insertion shift by one, so the section's key index is rebuilt.
    IndexSection(*s);
    return true;
}

bool IniFile::WriteInteger(const QString &section, const QString &key, int32_t value)
{
    return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::DeleteKey(const QString &section, const QString &key)
{
    Section *s = FindSection(section);
    if (!s)
        return;
    const auto it = s->keyIndex.constFind(Fold(key));
    if (it == s->keyIndex.cend())
        return;
    // Only the first matching line is removed; after reindexing, a later duplicate of the key
    // becomes the one that is read.
    s->lines.erase(s->lines.begin() + *it);
    IndexSection(*s);
}

void IniFile::EraseSection(const QString &section)
{
    const auto it = m_sectionIndex.constFind(Fold(section));
    if (it == m_sectionIndex.cend())
        return;
    // Only the first section of that name goes; a later duplicate then becomes visible, and all
    // section positions are reindexed.
    m_sections.erase(m_sections.begin() + *it);
    RebuildIndex();
}

bool WriteProfileString(const QString &path, const QString &section, const QString &key, const QString &value)
{
    IniFile file;
    if (!file.Load(path))
        return false;
    // The && skips Save for a refused value, and a failed Load leaves an existing unreadable file
    // untouched.
    return file.WriteString(section, key, value) && file.Save();
}

bool WriteProfileInteger(const QString &path, const QString &section, const QString &key, int32_t value)
{
    return WriteProfileString(path, section, key, QString::number(value));
}

} // namespace wc
