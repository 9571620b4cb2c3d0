// Every section and entry of the language files that the program looks up exists, with a text, in
// each of the three shipped language files: a Korean or Chinese user never meets an English text (an
// empty entry would fall back to English) or an empty caption.
//
// The lookups are found in the sources under src/:
// - a section is named where its table is loaded: LoadTexts(QStringLiteral("X")) or
//   table.Load(..., QStringLiteral("X"));
// - entries are declared by name, either in a block introduced by a comment that names its section
//   ("// Entries of the language section "X"." or "// Entries of the "X" section."): every "= n" of
//   the enum or constants that follow, up to a blank line, the end of the enum or the next such
//   comment (a name ending in "Count" counts the entries and is none of them); or one at a time:
//   constexpr int kName = n; // "X": what it is.
// - a lookup with a bare number (Get(3), SetCaption(label, texts, 3), ShowMessage(kind, 69), ...) is
//   not allowed, since nothing would say which section it reads: the test lists every one it finds.
#include "shell/inifile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace wc {
namespace {

const QStringList kLanguages = {QStringLiteral("English"), QStringLiteral("Korean"), QStringLiteral("Chinese")};

QString SourceFolder()
{
    return QDir::cleanPath(QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR "/../src"));
}

struct Use
{
    QString where; // file:line, for the message
};

// What the sources look up: sections, entries per section, and lookups by bare number.
struct Lookups
{
    std::map<QString, Use> sections;
    std::map<std::pair<QString, int>, Use> entries;
    std::vector<QString> bareNumbers;
};

QString Place(const QString &path, int line)
{
    return QDir(SourceFolder()).relativeFilePath(path) + QLatin1Char(':') + QString::number(line);
}

void ScanFile(const QString &path, Lookups *lookups)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

    static const QRegularExpression loaded(
        QStringLiteral(R"re((?:\bLoadTexts\(|\.Load\([^;]*,)\s*QStringLiteral\("([^"]+)"\)\s*\))re"));
    static const QRegularExpression marker(
        QStringLiteral(R"re(^\s*//.*\b[Ee]ntr(?:y|ies) of the\b[^"]*"([^"]+)")re"));
    static const QRegularExpression single(
        QStringLiteral(R"re(constexpr\s+int\s+\w+\s*=\s*(\d+)\s*;\s*//\s*"([^"]+)")re"));
    static const QRegularExpression value(QStringLiteral(R"re((\w+)\s*=\s*(\d+)\s*[,;}]?)re"));
    static const QRegularExpression bare(QStringLiteral(
        R"re(\.Get\(\s*\d+\s*\)|\b(?:SetCaption|SetHint|SetWindowCaption|TextOr)\([^;]*,\s*\d+\s*[,)]|\bShowMessage\([^,;]+,\s*\d+)re"));

    QString block; // the section of the entry block being read
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const QString where = Place(path, i + 1);
        for (auto it = loaded.globalMatch(line); it.hasNext();)
            lookups->sections.emplace(it.next().captured(1), Use {where});
        if (bare.match(line).hasMatch())
            lookups->bareNumbers.push_back(where + QStringLiteral(": ") + line.trimmed());
        if (const auto m = single.match(line); m.hasMatch()) {
            lookups->entries.emplace(std::pair(m.captured(2), m.captured(1).toInt()), Use {where});
            continue;
        }
        if (const auto m = marker.match(line); m.hasMatch()) {
            block = m.captured(1);
            continue;
        }
        if (block.isEmpty())
            continue;
        const QString code = line.section(QStringLiteral("//"), 0, 0);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('}'))) {
            block.clear();
            continue;
        }
        for (auto it = value.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // A name ending in "Count" counts the entries; it is none of them.
            if (!m.captured(1).endsWith(QLatin1String("Count")))
                lookups->entries.emplace(std::pair(block, m.captured(2).toInt()), Use {where});
        }
        if (code.contains(QLatin1String("};")))
            block.clear();
    }
}

Lookups ScanSources()
{
    Lookups lookups;
    QDirIterator it(SourceFolder(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ScanFile(it.next(), &lookups);
    return lookups;
}

IniFile LanguageFile(const QString &language)
{
    return IniFile(QDir(QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR)).filePath(language + QStringLiteral(".tdw")));
}

TEST(LanguageFiles, EverySectionAndEntryTheProgramUsesIsInEachLanguage)
{
    const Lookups lookups = ScanSources();
    // The scan finds what the windows use: a broken pattern would make this test pass on nothing.
    ASSERT_GE(lookups.sections.size(), 15u);
    ASSERT_TRUE(lookups.sections.count(QStringLiteral("Guide Bar")));
    ASSERT_TRUE(lookups.entries.count({QStringLiteral("Message"), 71}));
    ASSERT_TRUE(lookups.entries.count({QStringLiteral("Names"), 4})); // "In"
    ASSERT_TRUE(lookups.entries.count({QStringLiteral("Main"), 34}));

    EXPECT_TRUE(lookups.bareNumbers.empty())
        << "lookups by bare number (name the entry where its section is declared):\n"
        << QStringList(lookups.bareNumbers.begin(), lookups.bareNumbers.end())
               .join(QLatin1Char('\n'))
               .toStdString();

    for (const QString &language : kLanguages) {
        SCOPED_TRACE(language.toStdString());
        const IniFile file = LanguageFile(language);
        ASSERT_TRUE(file.HasSection(QStringLiteral("Common")));
        std::set<QString> sections;
        for (const auto &[section, use] : lookups.sections)
            sections.insert(section);
        for (const auto &[key, use] : lookups.entries)
            sections.insert(key.first);
        for (const QString &section : sections) {
            // A table has as many entries as its Length says, in the language file alone.
            EXPECT_GT(file.ReadInteger(section, QStringLiteral("Length"), 0), 0)
                << "section [" << section.toStdString() << "] has no Length";
        }
        for (const auto &[key, use] : lookups.entries) {
            const auto &[section, entry] = key;
            const int length = file.ReadInteger(section, QStringLiteral("Length"), 0);
            EXPECT_LT(entry, length) << "[" << section.toStdString() << "] " << entry << " beyond Length, used at "
                                     << use.where.toStdString();
            EXPECT_FALSE(file.ReadString(section, QString::number(entry)).isEmpty())
                << "[" << section.toStdString() << "] " << entry << " is empty, used at "
                << use.where.toStdString();
        }
    }
}

TEST(LanguageFiles, AllThreeHoldTheSameSectionsAndEntries)
{
    const IniFile english = LanguageFile(QStringLiteral("English"));
    for (const QString &language : {QStringLiteral("Korean"), QStringLiteral("Chinese")}) {
        SCOPED_TRACE(language.toStdString());
        const IniFile file = LanguageFile(language);
        for (const QString &section : english.Sections()) {
            if (section.isEmpty())
                continue;
            EXPECT_EQ(file.ReadInteger(section, QStringLiteral("Length"), -1),
                      english.ReadInteger(section, QStringLiteral("Length"), -1))
                << section.toStdString();
            for (const QString &key : english.Keys(section)) {
                if (!english.ReadString(section, key).isEmpty())
                    EXPECT_FALSE(file.ReadString(section, key).isEmpty())
                        << "[" << section.toStdString() << "] " << key.toStdString();
            }
        }
    }
}

} // namespace
} // namespace wc
