/*
 * Checks the INI reader and writer. Section and key names match without case, and the first of two
 * duplicates wins. Values are raw text trimmed of blanks and one pair of quotes, and integers
 * accept signs and hexadecimal. A write changes only its own line and keeps every other byte, text
 * that would break the line structure is refused, and saving replaces the file atomically.
 */
#include "shell/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

// Builds an IniFile from literal text without touching the disk.
IniFile Parsed(const char *text)
{
    IniFile file;
    file.Parse(QByteArray(text));
    return file;
}

TEST(IniFile, NamesCompareWithoutCaseAndTheFirstOfTwoWins)
{
    // bar=5 repeats Bar in the same section and is ignored, so BAR reads 3; the blanks around the
    // name and value in "  Course = 12 " are trimmed.
    const IniFile file = Parsed("[Main]\nBar=3\nbar=5\n[MAIN]\nCourse=99\n[other]\n  Course = 12 \n");
    EXPECT_EQ(file.ReadInteger("main", "BAR", 0), 3);
    // The second "[MAIN]" section is never consulted.
    EXPECT_EQ(file.ReadInteger("Main", "Course", -1), -1);
    EXPECT_EQ(file.ReadInteger("OTHER", "course", 0), 12);
    EXPECT_TRUE(file.HasSection("oThEr"));
    EXPECT_FALSE(file.HasKey("other", "bar"));
}

TEST(IniFile, ValuesAreRawTextWithBlanksAndOnePairOfQuotesRemoved)
{
    const struct
    {
        const char *line;
        const char *value;
    } cases[] = {
        {"k=plain", "plain"},
        {"k =  spaced value\t", "spaced value"},
        {"k=\"quoted\"", "quoted"},
        {"k='single'", "single"},
        {"k=\"only one", "\"only one"},
        {"k=\"\"twice\"\"", "\"twice\""},
        {"k=a=b;c \\n d", "a=b;c \\n d"},
        {"k=", ""},
        {"k=\xED\x95\x9C\xEA\xB8\x80", "\xED\x95\x9C\xEA\xB8\x80"},
    };
    // Quotes come off only as a matching pair at both ends, and only once: a lone opening quote
    // stays, and doubled quotes lose one layer. Anything after the first '=' (more equals signs,
    // semicolons, backslashes) is kept literally, and UTF-8 bytes pass through unchanged.
    for (const auto &c : cases) {
        const IniFile file = Parsed((std::string("[s]\n") + c.line + "\n").c_str());
        EXPECT_EQ(file.ReadString("s", "k", "default"), QString::fromUtf8(c.value)) << c.line;
    }
}

TEST(IniFile, MissingFileSectionOrKeyGiveTheDefault)
{
    QTemporaryDir dir;
    // A file that does not exist reads as empty, so every lookup returns its default.
    IniFile missing(dir.filePath("none.ini"));
    EXPECT_EQ(missing.ReadString("Environment", "Language", "English"), "English");
    EXPECT_EQ(missing.ReadInteger("Main", "Bar", 2), 2);
    const IniFile file = Parsed("; comment=1\n[Main]\nBar=4\nnot a key line\n");
    EXPECT_EQ(file.ReadInteger("Main", "Gauge", 28), 28);
    EXPECT_EQ(file.ReadInteger("Other", "Bar", 7), 7);
    EXPECT_EQ(file.ReadString("", "; comment", "x"), "x");
    // A line starting with ';' is a comment and a line without '=' is ignored, so Bar is the only
    // key.
    EXPECT_EQ(file.Keys("Main"), QStringList {"Bar"});
}

TEST(IniFile, IntegersAcceptSignsAndHexadecimalAndRefuseTheRest)
{
    const struct
    {
        const char *value;
        int32_t expected;
    } cases[] = {
        {"42", 42},
        {"+7", 7},
        {"-13", -13},
        {"0x1F", 31},
        {"$ff", 255},
        {"$FFFFFFFF", -1},
        {"2147483647", INT32_MAX},
        {"2147483648", -99},
        {"-2147483648", INT32_MIN},
        {"", -99},
        {"20.5", -99},
        {"12abc", -99},
        {"abc", -99},
        {"0x", -99},
        {"- 5", -99},
        {"99999999999999999999", -99},
    };
    // The whole value must be one 32-bit integer. "0x" and "$" mark hexadecimal, which may use all
    // 32 bits, so $FFFFFFFF wraps to -1 while decimal 2147483648 is refused. Decimals, trailing
    // letters, a bare prefix, a blank after the sign and an overflow all give the default.
    for (const auto &c : cases) {
        const IniFile file = Parsed((std::string("[s]\nk=") + c.value + "\n").c_str());
        EXPECT_EQ(file.ReadInteger("s", "k", -99), c.expected) << c.value;
    }
    const IniFile bools = Parsed("[s]\na=1\nb=0\nc=true\nd=FALSE\ne=maybe\n");
    EXPECT_TRUE(bools.ReadBool("s", "a", false));
    EXPECT_FALSE(bools.ReadBool("s", "b", true));
    EXPECT_TRUE(bools.ReadBool("s", "c", false));
    EXPECT_FALSE(bools.ReadBool("s", "d", true));
    // 1/0 and true/false are read without case; any other text, such as "maybe", gives the
    // default.
    EXPECT_TRUE(bools.ReadBool("s", "e", true));
}

TEST(IniFile, WritingChangesOnlyTheKeyLineAndKeepsEverythingElse)
{
    // CRLF line ends, a comment, a blank line and a line of invalid UTF-8 must all survive the
    // writes.
    const QByteArray original = "; settings\r\n[Environment]\r\nLanguage = Korean\r\nLayerMode=0\r\n\r\n"
                                "[Main]\r\nBar=2\r\nodd line \xff\xfe\r\nCourse=16\r\n";
    IniFile file;
    file.Parse(original);
    ASSERT_TRUE(file.WriteString("environment", "LANGUAGE", "Chinese"));
    ASSERT_TRUE(file.WriteInteger("Main", "Gauge", 32));
    ASSERT_TRUE(file.WriteInteger("Environment", "TexMaxWidth", 300));
    ASSERT_TRUE(file.WriteInteger("Printer", "Copies", 1));
    // A new key goes after the last key of its section and before the blank line that ends it. A
    // new section is added at the end after one blank line, with the file's own CRLF ends. Only
    // the rewritten Language line loses its blanks around '='.
    EXPECT_EQ(file.ToBytes(),
              QByteArray("; settings\r\n[Environment]\r\nLanguage=Chinese\r\nLayerMode=0\r\n"
                         "TexMaxWidth=300\r\n\r\n[Main]\r\nBar=2\r\nodd line \xff\xfe\r\nCourse=16\r\n"
                         "Gauge=32\r\n\r\n[Printer]\r\nCopies=1\r\n"));
}

TEST(IniFile, NewFileAndSectionsAreWrittenInOrder)
{
    IniFile file;
    file.WriteString("Recent Files", "0", "/a.trc");
    file.WriteString("Recent Files", "1", "/b.trc");
    file.WriteString("Common", "Defaultdir", "/data");
    file.WriteString("recent files", "0", "/c.trc");
    // Writing under "recent files" finds the existing section without case and changes 0 in place;
    // a file built from nothing uses LF ends.
    EXPECT_EQ(file.ToBytes(), QByteArray("[Recent Files]\n0=/c.trc\n1=/b.trc\n\n[Common]\nDefaultdir=/data\n"));
    file.DeleteKey("RECENT FILES", "1");
    file.EraseSection("common");
    // DeleteKey removes only that key's line, and EraseSection removes the header with its lines,
    // leaving the blank line that followed [Recent Files].
    EXPECT_EQ(file.ToBytes(), QByteArray("[Recent Files]\n0=/c.trc\n\n"));
    EXPECT_FALSE(file.HasSection("Common"));
}

TEST(IniFile, ValuesThatWouldBreakTheLinesAreRefused)
{
    IniFile file;
    file.Parse("[s]\nk=old\n");
    // Line breaks or carriage returns in a value, a key with '=', a leading '[' or only blanks,
    // and a section name with ']' or none at all are each refused. The bytes stay exactly as they
    // were, so no extra line or section can be slipped in.
    EXPECT_FALSE(file.WriteString("s", "k", "two\nlines\n[Common]\nDefaultdir=/elsewhere"));
    EXPECT_FALSE(file.WriteString("s", "k", QString("cr\rhere")));
    EXPECT_FALSE(file.WriteString("s", "a=b", "v"));
    EXPECT_FALSE(file.WriteString("s", "[x", "v"));
    EXPECT_FALSE(file.WriteString("s]", "k", "v"));
    EXPECT_FALSE(file.WriteString("s", " ", "v"));
    EXPECT_FALSE(file.WriteString("", "k", "v"));
    EXPECT_EQ(file.ToBytes(), QByteArray("[s]\nk=old\n"));
    EXPECT_FALSE(file.HasSection("Common"));
}

TEST(IniFile, SaveIsAtomicAndRoundTrips)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/Environment.ini");
    IniFile file(path);
    file.WriteString("Environment", "Language", "Korean");
    file.WriteInteger("Main", "Bar", 3);
    // Save creates the missing "sub" folder; reading the file back gives the same bytes.
    ASSERT_TRUE(file.Save());
    const IniFile again(path);
    EXPECT_EQ(again.ReadString("environment", "language"), "Korean");
    EXPECT_EQ(again.ReadInteger("main", "bar", 0), 3);
    EXPECT_EQ(again.ToBytes(), file.ToBytes());

    // The one-key helper loads the file, changes the key and saves, so the other section survives.
    EXPECT_TRUE(WriteProfileInteger(path, "Main", "Bar", 5));
    EXPECT_EQ(IniFile(path).ReadInteger("Main", "Bar", 0), 5);
    EXPECT_EQ(IniFile(path).ReadString("Environment", "Language"), "Korean");

    // A target that cannot be replaced (a folder of that name) leaves everything as it was.
    ASSERT_TRUE(QDir(dir.path()).mkpath("blocked.ini"));
    IniFile blocked(dir.filePath("blocked.ini"));
    blocked.WriteString("a", "b", "c");
    // A folder named blocked.ini cannot be replaced by a file, so Save fails and the folder stays.
    EXPECT_FALSE(blocked.Save());
    EXPECT_TRUE(QFileInfo(dir.filePath("blocked.ini")).isDir());
    EXPECT_FALSE(WriteProfileString(dir.filePath("blocked.ini"), "a", "b", "c"));
}

TEST(IniFile, BomAndMissingLastLineBreakAreKept)
{
    IniFile file;
    // The UTF-8 byte order mark is skipped when parsing but kept on output, and a last line
    // without a line break stays without one after its value changes.
    file.Parse("\xEF\xBB\xBF[Main]\nBar=2");
    EXPECT_EQ(file.ReadInteger("Main", "Bar", 0), 2);
    EXPECT_EQ(file.ToBytes(), QByteArray("\xEF\xBB\xBF[Main]\nBar=2"));
    file.WriteInteger("Main", "Bar", 4);
    EXPECT_EQ(file.ToBytes(), QByteArray("\xEF\xBB\xBF[Main]\nBar=4"));
}

TEST(IniFile, GarbageAndTruncatedInputReadWithoutHarm)
{
    QByteArray garbage;
    // A fixed pattern over all byte values, the same on every run.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 131 + 7) % 256);
    const QList<QByteArray> inputs = {
        garbage,
        QByteArray("[unterminated\nk=v\n"),
        QByteArray("[]\n=\n==\n["),
        QByteArray(1000, '['),
        QByteArray("[a]\nk=v", 5),
        QByteArray("[s]\r\nk=v\nj=w\r\n\r"),
        QByteArray("\0\0[s]\0k=\0v", 10),
    };
    // Each damaged input (unclosed brackets, empty names, stray CR or NUL bytes, a cut-off last
    // line) must parse and then accept a write that reads back.
    for (const QByteArray &input : inputs) {
        IniFile file;
        file.Parse(input);
        // Unchanged files write back byte for byte.
        EXPECT_EQ(file.ToBytes(), input);
        file.ReadString("s", "k");
        EXPECT_TRUE(file.WriteString("s", "k", "v"));
        EXPECT_EQ(file.ReadString("s", "k"), "v");
    }
    const IniFile unterminated = Parsed("[unterminated\nk=v\n");
    // A header without ']' still names a section, running to the end of the line.
    EXPECT_EQ(unterminated.ReadString("unterminated", "k"), "v");
}

} // namespace
} // namespace wc
