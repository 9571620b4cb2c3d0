/*
 * Tests TStringTable, which loads one numbered section from a language's .tdw file. It takes the
 * entry count from that file's Length key and fills entries the language leaves empty or missing
 * from English.tdw. The fixture writes the files into a temporary directory before each Load.
 * Further cases cover the backslash-n escape, rejected lengths and keys, language names that fall
 * back to English, and names that differ only in case. The last test checks the shipped files in
 * WARPCRAFT_SOURCE_DATA_DIR.
 */
#include "shell/stringtable.h"

#include "shell/binaryio.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

class StringTableTest : public ::testing::Test
{
protected:
    // A failed ASSERT here only leaves this helper; the test is still marked failed. Each call
    // replaces the whole file, so a loop can rewrite English.tdw with a new Length.
    void Write(const QString &name, const QByteArray &text)
    {
        ASSERT_TRUE(WriteFileAtomically(QDir(dir.path()).filePath(name), text));
    }
    // QTemporaryDir removes the directory with its contents when the fixture goes away, so each
    // test starts with no files.
    QTemporaryDir dir;
};

TEST_F(StringTableTest, EmptyLanguageEntriesComeFromEnglish)
{
    Write("English.tdw", "[Main]\nLength=6\n0=Bar Selection\n5=Guide Bar Setting\n");
    // Korean declares Length=40, more than English's 6, and the count follows Korean; its entry 5
    // is empty, so English's text fills it.
    QByteArray korean = "[Main]\nLength=40\n0=\xEB\xB0\x94 \xEC\x84\xA0\xED\x83\x9D\n5=\n";
    Write("Korean.tdw", korean);
    TStringTable table;
    ASSERT_TRUE(table.Load(dir.path(), "Korean", "Main"));
    EXPECT_EQ(table.Count(), 40);
    EXPECT_EQ(table.Get(0), QString::fromUtf8("\xEB\xB0\x94 \xEC\x84\xA0\xED\x83\x9D"));
    EXPECT_EQ(table.Get(5), "Guide Bar Setting");
    // Entries neither file holds, and indices outside 0 to Count-1, give empty strings.
    EXPECT_EQ(table.Get(39), "");
    EXPECT_EQ(table.Get(40), "");
    EXPECT_EQ(table.Get(-1), "");
}

TEST_F(StringTableTest, OnlyTheLanguageFileGivesTheLength)
{
    Write("English.tdw", "[Cost]\nLength=3\n0=Cost\n1=Yarn\n2=Total\n[Main]\nLength=9\n0=a\n1=b\n2=c\n8=i\n");
    // Korean has no Cost section and its Viewer section has no Length, so both loads fail even
    // though English has Cost with Length=3.
    Write("Korean.tdw", "[Main]\nLength=2\n[Viewer]\n0=no length here\n");
    TStringTable cost;
    EXPECT_FALSE(cost.Load(dir.path(), "Korean", "Cost"));
    EXPECT_EQ(cost.Count(), 0);
    EXPECT_EQ(cost.Get(0), "");
    TStringTable main;
    ASSERT_TRUE(main.Load(dir.path(), "Korean", "Main"));
    // Korean's Length=2 cuts English's nine Main entries to two, so English's entry 2 "c" is out
    // of reach.
    EXPECT_EQ(main.Count(), 2);
    EXPECT_EQ(main.Get(1), "b");
    EXPECT_EQ(main.Get(2), "");
    TStringTable viewer;
    EXPECT_FALSE(viewer.Load(dir.path(), "Korean", "Viewer"));
}

TEST_F(StringTableTest, BackslashNBecomesCarriageReturnLineFeed)
{
    Write("English.tdw", "[Message]\nLength=2\n0=first\\nsecond\\n\\nthird\n1=C:\\\\new\n");
    TStringTable table;
    // The lowercase section name still finds [Message]. A doubled backslash is not an escape: in
    // C:\\new the first backslash stays and the second one with n becomes CR LF.
    ASSERT_TRUE(table.Load(dir.path(), "English", "message"));
    EXPECT_EQ(table.Get(0), "first\r\nsecond\r\n\r\nthird");
    EXPECT_EQ(table.Get(1), "C:\\\r\new");
}

TEST_F(StringTableTest, MissingFilesAndBadLengthsGiveEmptyTables)
{
    TStringTable table;
    EXPECT_FALSE(table.Load(dir.path(), "English", "Main"));
    // A directory that does not exist fails the same way as one without English.tdw.
    EXPECT_FALSE(table.Load(dir.filePath("nowhere"), "Korean", "Main"));
    // Zero, negative, non-numeric, empty and fractional lengths each make Load fail and leave
    // Count at 0, although entry 0 is present.
    const char *lengths[] = {"0", "-4", "abc", "", "3.5"};
    for (const char *length : lengths) {
        Write("English.tdw", QByteArray("[Main]\n0=x\nLength=") + length + "\n");
        EXPECT_FALSE(table.Load(dir.path(), "English", "Main")) << length;
        EXPECT_EQ(table.Count(), 0) << length;
    }
}

TEST_F(StringTableTest, HugeLengthDoesNotHangAndKeysMustBePlainNumbers)
{
    // Only plain decimal keys count: 01 and +2 are skipped, while a space before the equals sign
    // still gives entry 3.
    Write("English.tdw", "[Main]\nLength=2147483647\n1=one\n01=leading zero\n+2=sign\n3 =three\n");
    TStringTable table;
    ASSERT_TRUE(table.Load(dir.path(), "English", "Main"));
    // Load returns with the largest int as Count, and Get beyond the stored entries gives an empty
    // string.
    EXPECT_EQ(table.Count(), 2147483647);
    EXPECT_EQ(table.Get(1), "one");
    EXPECT_EQ(table.Get(2), "");
    EXPECT_EQ(table.Get(3), "three");
    EXPECT_EQ(table.Get(2000000000), "");
}

TEST_F(StringTableTest, LanguageNamesThatAreNotPlainNamesReadEnglish)
{
    Write("English.tdw", "[Main]\nLength=1\n0=english\n");
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
    Write("sub/x.tdw", "[Main]\nLength=1\n0=elsewhere\n");
    // A name with a slash, a parent reference, a backslash, or no characters is not used as a file
    // name; English.tdw is read, so sub/x.tdw is never opened.
    for (const char *language : {"sub/x", "../x", "", "a\\b"}) {
        TStringTable table;
        ASSERT_TRUE(table.Load(dir.path(), language, "Main")) << language;
        EXPECT_EQ(table.Get(0), "english") << language;
    }
    // The literal is split because a is a hex digit and would otherwise extend the \xA7 escape; a
    // name with a non-ASCII letter still counts as plain.
    EXPECT_TRUE(LanguageFiles::IsPlainLanguageName(QString::fromUtf8("Fran\xC3\xA7"
                                                                     "ais")));
}

TEST_F(StringTableTest, LanguageNamesIgnoreCase)
{
    Write("English.tdw", "[Main]\nLength=2\n0=english\n1=one\n");
    Write("Korean.tdw", "[Main]\nLength=2\n0=korean\n");
    TStringTable table;
    // KOREAN finds Korean.tdw and english finds English.tdw, so file names match without regard to
    // case; entry 1, missing in Korean, comes from English.
    ASSERT_TRUE(table.Load(dir.path(), "KOREAN", "Main"));
    EXPECT_EQ(table.Get(0), "korean");
    EXPECT_EQ(table.Get(1), "one");
    ASSERT_TRUE(table.Load(dir.path(), "english", "Main"));
    EXPECT_EQ(table.Get(0), "english");
}

// The shipped language files: every text the main window, the environment window, the shared
// sections and the status codes use is there, and the translations leave nothing to the fallback.
TEST(ShippedLanguageFiles, HoldEveryTextTheWindowsUse)
{
    // The data directory comes from a macro set at build time, so the test reads the files in the
    // source tree.
    const QString data = QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR);
    struct Needed
    {
        const char *section;
        std::vector<int> entries;
    };
    // Main entries 0 to 37 must have text, except 8, 32 and 33.
    std::vector<int> main;
    for (int i = 0; i <= 37; ++i)
        if (i != 8 && i != 32 && i != 33)
            main.push_back(i);
    const std::vector<Needed> needed = {
        {"Main", main},
        {"Environment", {0, 1, 2, 3, 4, 5}},
        {"Common", {0, 1, 19, 20, 27}},
        {"Message", {0,  4,  9,  21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,
                     37, 40, 41, 42, 43, 44, 45, 46, 47, 49, 50, 51, 52, 53, 54, 55, 56, 57, 59,
                     60, 61, 62, 63, 64, 65, 66, 69, 71, 74, 75, 80, 83, 84, 85, 90, 91, 92}},
    };
    // English is loaded once as the reference for which entries each translation must hold on its
    // own.
    LanguageFiles english;
    english.Load(data, "English");
    for (const char *language : {"English", "Korean", "Chinese"}) {
        LanguageFiles files;
        files.Load(data, language);
        for (const Needed &n : needed) {
            TStringTable table;
            // This Load overload takes already loaded LanguageFiles instead of a directory and
            // language name.
            ASSERT_TRUE(table.Load(files, n.section)) << language << " " << n.section;
            for (int i : n.entries)
                EXPECT_FALSE(table.Get(i).isEmpty()) << language << " " << n.section << " " << i;
            // A translation holds its own text for every entry English has.
            TStringTable fallback;
            fallback.Load(english, n.section);
            // Each translation must declare the same Length as English for the section.
            EXPECT_EQ(table.Count(), fallback.Count()) << language << " " << n.section;
            for (int i = 0; i < fallback.Count(); ++i) {
                if (!fallback.Get(i).isEmpty()) {
                    // The raw language file is read instead of the table, because Get would return
                    // the English fallback and hide a missing translation.
                    EXPECT_FALSE(files.LanguageFile().ReadString(n.section, QString::number(i)).isEmpty())
                        << language << " " << n.section << " " << i;
                }
            }
        }
    }
}

} // namespace
} // namespace wc
