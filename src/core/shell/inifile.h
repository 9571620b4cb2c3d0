#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace wc {

// An INI text file read and written the way the Windows profile functions do it: section and key
// names compare without regard to case, the first of two equal sections or keys wins, values are the
// raw text after the first "=" (blanks around it dropped, one pair of enclosing quotes removed), and a
// missing file, section or key reads as the caller's default. Writing changes only the line of the
// key (or adds one at the end of its section, or a new section at the end of the file): every other
// line keeps its bytes, order and line ending. Texts are UTF-8.
class IniFile
{
public:
    IniFile();
    // Reads path; a missing or unreadable file gives an empty profile that saves to path.
    explicit IniFile(const QString &path);

    // Replaces the contents by the file at path. False when the file exists but cannot be read.
    bool Load(const QString &path);
    // Replaces the contents by the given bytes (path unchanged).
    void Parse(const QByteArray &bytes);
    QByteArray ToBytes() const;
    // Writes the file atomically: the old file stays as it was when the write fails.
    bool Save() const;
    const QString &Path() const { return m_path; }
    void SetPath(const QString &path) { m_path = path; }

    bool HasSection(const QString &section) const;
    bool HasKey(const QString &section, const QString &key) const;
    QStringList Sections() const;
    QStringList Keys(const QString &section) const;

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // Decimal with an optional sign, or hexadecimal after "0x" or "$"; anything else (also a number
    // that does not fit 32 bits) gives the default.
    int32_t ReadInteger(const QString &section, const QString &key, int32_t defaultValue) const;
    // A whole number (non-zero is true) or the words "true" / "false".
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

    // Sets a value in memory. Refused (false, nothing changed) when a name is empty or a name or the
    // value would break the line structure (line breaks, "=" in a key, "]" in a section name).
    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int32_t value);
    bool WriteBool(const QString &section, const QString &key, bool value);
    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);

private:
    struct Line
    {
        QByteArray raw; // the bytes of the line without its line feed
        QString key; // empty for section headers, comments, blank and other lines
        QString value;
    };
    struct Section
    {
        QString name; // the first block (lines before any header) has no name and no header line
        bool hasHeader = false;
        std::vector<Line> lines; // lines[0] is the header line when hasHeader
        QHash<QString, int> keyIndex; // case-folded key -> first line with that key
    };

    const Section *FindSection(const QString &section) const;
    Section *FindSection(const QString &section);
    const Line *FindLine(const QString &section, const QString &key) const;
    void RebuildIndex();
    static void IndexSection(Section &s);

    QString m_path;
    std::vector<Section> m_sections;
    QHash<QString, int> m_sectionIndex; // case-folded name -> first section with that name
    QByteArray m_cr; // "\r" when the file's lines end in carriage return and line feed
    bool m_endsWithLineBreak = true;
    bool m_bom = false;
};

// One-shot profile writes as the Windows profile functions make them: read the file, set the value,
// write the file. False when the value is refused or the file cannot be written.
bool WriteProfileString(const QString &path, const QString &section, const QString &key, const QString &value);
bool WriteProfileInteger(const QString &path, const QString &section, const QString &key, int32_t value);

} // namespace wc
