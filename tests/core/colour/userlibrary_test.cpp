/*
 * Tests the user colour library format and the code around it: the exact bytes written for short
 * and long entries and how reading refuses short or foreign data, the save and load of library
 * files, name lookup and nearest-colour search across a folder tree, turning an entry into palette
 * colour data, the checks on typed file names, and the page and swatch geometry used to print a
 * library. Entries are built with the Entry helper, and expected bytes with Field and Int32, so
 * each layout is spelled out field by field. The UserLibrarySearch fixture builds a fresh folder
 * tree in a temporary directory before each of its tests.
 */
#include "colour/libraryprint.h"
#include "colour/usercolorlibrary.h"
#include "shell/binaryio.h"
#include "shell/codepage.h"
#include "shell/filenames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

// Builds an entry with every field the tests compare; the two long texts default to empty, which
// is what the short kind 16 entries here carry.
TUserColorEntry Entry(const std::string &name, int32_t kind, uint16_t page, uint8_t number, uint8_t r, uint8_t g,
                      uint8_t b, const std::string &code = {}, const std::string &pname = {})
{
    TUserColorEntry e;
    e.name = name;
    e.kind = kind;
    e.page = page;
    e.number = number;
    e.rgb = RGBQuad::FromRGB(r, g, b);
    e.pantoneCode = code;
    e.pantoneName = pname;
    return e;
}

// Pads text with zero bytes up to size, the shape of a fixed-width text field; text must not be
// longer than size.
QByteArray Field(const char *text, int size)
{
    QByteArray f(text);
    f.append(QByteArray(size - f.size(), '\0'));
    return f;
}

// Encodes a 32-bit integer through BinaryWriter, the same writer the library code uses, so the
// expected bytes follow its byte order.
QByteArray Int32(int32_t v)
{
    BinaryWriter w;
    w.I32(v);
    return w.Buffer();
}

TEST(UserColorLibrary, FileBytesOfShortAndLongEntries)
{
    const std::vector<TUserColorEntry> entries = {
        Entry("Sky", 16, 0, 0, 0x10, 0x20, 0x30),
        Entry("Book", 22, 0x0102, 3, 1, 2, 3, "11-0601", "Demo Book"),
    };
    QByteArray bytes;
    ASSERT_TRUE(WriteUserColorLibrary(entries, &bytes));
    // The seven bytes after the kind are page in two bytes low first (0x0102 gives 02 01), number,
    // then blue, green, red and a zero byte, so r 0x10, g 0x20, b 0x30 become 30 20 10. Only the
    // kind 22 entry carries the two 50-byte texts.
    const QByteArray expected = Int32(2) + Field("Sky", 22) + Int32(16)
        + QByteArray("\x00\x00\x00\x30\x20\x10\x00", 7) + Field("Book", 22) + Int32(22)
        + QByteArray("\x02\x01\x03\x03\x02\x01\x00", 7) + Field("11-0601", 50) + Field("Demo Book", 50);
    // A short entry is 22 + 4 + 7 = 33 bytes and a long one adds 2 x 50 for 133, so two entries
    // after the 4-byte count make 170.
    EXPECT_EQ(bytes.size(), 4 + 33 + 133);
    EXPECT_EQ(bytes, expected);

    std::vector<TUserColorEntry> back;
    ASSERT_EQ(ReadUserColorLibrary(bytes, &back), LibraryReadStatus::Ok);
    // Reading the written bytes must give back equal entries, texts included.
    EXPECT_EQ(back, entries);

    // A new library is the count 0 alone.
    ASSERT_TRUE(WriteUserColorLibrary({}, &bytes));
    EXPECT_EQ(bytes, Int32(0));
}

TEST(UserColorLibrary, TextsLongerThanTheirFieldsAreCutAndZeroPadded)
{
    QByteArray bytes;
    ASSERT_TRUE(
        WriteUserColorLibrary({Entry(std::string(30, 'n'), 22, 0, 0, 0, 0, 0, std::string(60, 'c'), "x")}, &bytes));
    ASSERT_EQ(bytes.size(), 4 + 133);
    // The 22-byte name field keeps at most 21 bytes so a terminating zero still fits; 30 n's
    // become 21.
    EXPECT_EQ(bytes.mid(4, 22), QByteArray(21, 'n') + QByteArray(1, '\0'));
    // Offsets: the count takes 0..3, the name 4..25, the kind 26..29 and the seven colour bytes
    // 30..36, so the first long text starts at 37 and the second at 87; 60 c's shrink to 49 plus
    // the zero.
    EXPECT_EQ(bytes.mid(37, 50), QByteArray(49, 'c') + QByteArray(1, '\0'));
    EXPECT_EQ(bytes.mid(87, 50), Field("x", 50));
    std::vector<TUserColorEntry> back;
    ASSERT_EQ(ReadUserColorLibrary(bytes, &back), LibraryReadStatus::Ok);
    EXPECT_EQ(back[0].name, std::string(21, 'n'));

    // More than 350 entries are refused.
    EXPECT_FALSE(WriteUserColorLibrary(std::vector<TUserColorEntry>(351, Entry("a", 16, 0, 0, 0, 0, 0)), &bytes));
}

TEST(UserColorLibrary, NamesAreCutOnCharacterBoundaries)
{
    const CodePage korean("CP949");
    // Eleven Hangul syllables take 22 bytes in CP949; the field holds 21, so ten remain.
    const QString name = QString::fromUtf8("가나다라마바사아자차카");
    // EncodeCut stops before a character that would cross the byte limit instead of splitting its
    // two bytes, so 20 bytes hold ten whole syllables and decode to the first ten.
    const std::string cut = korean.EncodeCut(name, TUserColorEntry::kNameBytes);
    EXPECT_EQ(cut.size(), 20u);
    EXPECT_EQ(korean.Decode(cut), name.left(10));
    // With the default code page the cut is per byte: "abc" into 2 bytes is "ab".
    EXPECT_EQ(CodePage().EncodeCut(QStringLiteral("abc"), 2), "ab");
}

TEST(UserColorLibrary, DamagedAndForeignFilesAreRecognised)
{
    QByteArray good;
    // Kinds 16 and 19 are both accepted user colour kinds; kind 3 below is not.
    ASSERT_TRUE(WriteUserColorLibrary({Entry("A", 16, 0, 0, 1, 2, 3), Entry("B", 19, 21, 2, 4, 5, 6)}, &good));
    QByteArray badKind = good;
    // Index 26 is the first byte of the first entry's kind field, after the 4-byte count and the
    // 22-byte name.
    badKind[4 + 22] = 3; // kind 3 is no user colour kind
    const struct
    {
        const char *what;
        QByteArray bytes;
        LibraryReadStatus status;
    } cases[] = {
        {"empty file", QByteArray(), LibraryReadStatus::EndsEarly},
        {"cut in the count", QByteArray("\x01\x00", 2), LibraryReadStatus::EndsEarly},
        {"cut in an entry", good.left(good.size() - 1), LibraryReadStatus::EndsEarly},
        {"bytes after the last entry", good + QByteArray(1, '\0'), LibraryReadStatus::OtherFormat},
        {"DTP library of version 500", Int32(500) + Int32(0), LibraryReadStatus::OtherFormat},
        {"count above 350", Int32(351), LibraryReadStatus::OtherFormat},
        {"negative count", Int32(-1), LibraryReadStatus::OtherFormat},
        {"kind of no user colour", badKind, LibraryReadStatus::OtherFormat},
    };
    // Each case starts from a non-empty list, so the second check proves a failed read clears the
    // output instead of leaving old entries. The 500 read as a count lies above the 350 entry
    // limit, which is why that file is another format rather than one cut short.
    for (const auto &c : cases) {
        std::vector<TUserColorEntry> entries {Entry("old", 16, 0, 0, 0, 0, 0)};
        EXPECT_EQ(ReadUserColorLibrary(c.bytes, &entries), c.status) << c.what;
        EXPECT_TRUE(entries.empty()) << c.what;
    }
}

TEST(UserColorLibrary, SaveIsWholeAndLeavesNoStaleBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lib.ucl");
    std::vector<TUserColorEntry> entries(5, Entry("Long", 22, 0, 0, 0, 0, 0, "c", "n"));
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].name = "Long" + std::to_string(i);
    ASSERT_TRUE(SaveUserColorLibrary(path, entries));
    // Five long entries: 4 + 5 x 133 = 669 bytes.
    EXPECT_EQ(QFileInfo(path).size(), 4 + 5 * 133);
    ASSERT_TRUE(SaveUserColorLibrary(path, {Entry("Short", 16, 0, 0, 0, 0, 0)}));
    // After one short entry is saved over the 669-byte file its size is 37, so none of the old
    // tail is left behind.
    EXPECT_EQ(QFileInfo(path).size(), 4 + 33);
    std::vector<TUserColorEntry> back;
    EXPECT_EQ(LoadUserColorLibrary(path, &back), LibraryReadStatus::Ok);
    ASSERT_EQ(back.size(), 1u);
    QString problem;
    // A missing file reports CannotOpen and fills the optional problem text.
    EXPECT_EQ(LoadUserColorLibrary(dir.filePath("missing.ucl"), &back, &problem), LibraryReadStatus::CannotOpen);
    EXPECT_FALSE(problem.isEmpty());
    // A folder in the way of the file: the write fails and says so.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ucl"));
    EXPECT_FALSE(SaveUserColorLibrary(dir.filePath("folder.ucl"), back));
}

TEST(UserColorLibrary, NamesCompareWithoutCase)
{
    const CodePage cp;
    const std::vector<TUserColorEntry> entries
        = {Entry("Navy", 16, 0, 0, 0, 0, 0), Entry("Rose", 16, 0, 0, 0, 0, 0)};
    // "ROSE" matches "Rose" at index 1 despite the case.
    EXPECT_EQ(FindColorName(entries, "ROSE", cp), 1);
    // The last argument names an index to skip, so an entry being renamed is not reported as
    // clashing with itself.
    EXPECT_EQ(FindColorName(entries, "rose", cp, 1), -1); // its own entry does not count
    EXPECT_EQ(FindColorName(entries, "Teal", cp), -1);
}

TEST(UserColorLibrary, PaletteUserColorCarriesPathNameAndPantoneTexts)
{
    // The library path goes into userName1 and the entry name into userName2; kind, page, number
    // and the two texts are carried over unchanged.
    const TColorData plain = PaletteUserColor(Entry("Sky", 16, 0, 0, 9, 8, 7), "/c/lib.ucl");
    EXPECT_EQ(plain.kind, 16);
    EXPECT_EQ(plain.userName1, "/c/lib.ucl");
    EXPECT_EQ(plain.userName2, "Sky");
    EXPECT_TRUE(plain.pantoneCode.empty());
    const TColorData book = PaletteUserColor(Entry("B", 22, 4, 5, 1, 2, 3, "11-0601", "Demo"), "p");
    EXPECT_EQ(book.kind, 22);
    EXPECT_EQ(book.page, 4);
    EXPECT_EQ(book.number, 5);
    EXPECT_EQ(book.pantoneCode, "11-0601");
    EXPECT_EQ(book.pantoneName, "Demo");
}

// Builds a color folder with libraries at three depths, one file with the same extension that is
// no user library, and two symbolic links to a library outside the tree, so search tests meet
// files, nesting, foreign content and links at once.
class UserLibrarySearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.filePath("color");
        ASSERT_TRUE(QDir().mkpath(root + "/b/deep"));
        ASSERT_TRUE(QDir().mkpath(dir.filePath("outside")));
        Save(root + "/a.ucl", {Entry("Navy", 16, 0, 0, 0, 0, 128), Entry("Grey", 16, 0, 0, 128, 128, 128)});
        Save(root + "/b/deep/c.ucl",
             {Entry("Coral", 16, 0, 0, 255, 127, 80), Entry("Pine", 16, 0, 0, 1, 121, 111)});
        Save(root + "/b/b.ucl", {Entry("Rose", 16, 0, 0, 255, 0, 128)});
        // A DTP library with the same extension and a colour named like one of ours.
        ASSERT_TRUE(WriteFileAtomically(root + "/b/dtp.ucl", Int32(500) + Int32(0)));
        // A library behind a symbolic link is not searched.
        Save(dir.filePath("outside/x.ucl"), {Entry("Hidden", 16, 0, 0, 100, 100, 100)});
        // One link stands for a folder and one for a file, so both kinds of link are covered.
        ASSERT_TRUE(QFile::link(dir.filePath("outside"), root + "/link"));
        ASSERT_TRUE(QFile::link(dir.filePath("outside/x.ucl"), root + "/linked.ucl"));
    }

    // Saves a library and fails the test if the save does not succeed.
    static void Save(const QString &path, const std::vector<TUserColorEntry> &entries)
    {
        ASSERT_TRUE(SaveUserColorLibrary(path, entries));
    }

    QTemporaryDir dir;
    QString root;
};

TEST_F(UserLibrarySearch, FilesOfATreeInOrderWithoutLinks)
{
    const QStringList all = UserLibraryFiles(root, true);
    QStringList relative;
    for (const QString &f : all)
        relative << QDir(root).relativeFilePath(f);
    // A folder's own files come first, sorted by name, then those of its subfolders, so b/dtp.ucl
    // precedes b/deep/c.ucl; the foreign file is listed, while neither linked.ucl nor anything
    // under link appears.
    EXPECT_EQ(relative, QStringList({"a.ucl", "b/b.ucl", "b/dtp.ucl", "b/deep/c.ucl"}));
    // Without subfolders only root's own files count.
    EXPECT_EQ(UserLibraryFiles(root, false), QStringList({root + "/a.ucl"}));
    EXPECT_EQ(UserLibraryFiles(root + "/b/b.ucl", false), QStringList({root + "/b/b.ucl"}));
    // With subfolders a file path stands for its folder's tree: b.ucl, dtp.ucl and deep/c.ucl.
    EXPECT_EQ(UserLibraryFiles(root + "/b/b.ucl", true).size(), 3); // the tree of its folder
}

TEST_F(UserLibrarySearch, FindByName)
{
    const CodePage cp;
    const struct
    {
        const char *name;
        bool subfolders;
        const char *file; // relative to root; empty when not found
        int index;
    } cases[] = {
        {"grey", true, "a.ucl", 1}, {"PINE", true, "b/deep/c.ucl", 1},
        {"pine", false, "", -1}, // only the folder's own files
        {"hidden", true, "", -1}, // behind links
        {"Gre", true, "", -1}, // the whole name must match
    };
    for (const auto &c : cases) {
        // PINE sits in b/deep/c.ucl, which comes after the foreign b/dtp.ucl in the tree, so an
        // unreadable library does not end the search; the name is compared whole and without case.
        const auto hit = FindUserColorByName(QString::fromLatin1(c.name), root, c.subfolders, cp);
        if (c.index < 0) {
            EXPECT_FALSE(hit.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.name;
        EXPECT_EQ(QDir(root).relativeFilePath(hit->file), QString::fromLatin1(c.file)) << c.name;
        EXPECT_EQ(hit->index, c.index) << c.name;
    }
}

TEST_F(UserLibrarySearch, FindNearest)
{
    const struct
    {
        RGBQuad target;
        const char *name;
    } cases[] = {
        {RGBQuad::FromRGB(250, 130, 80), "Coral"},
        {RGBQuad::FromRGB(120, 120, 120), "Grey"},
        {RGBQuad::FromRGB(240, 10, 120), "Rose"},
        {RGBQuad::FromRGB(0, 0, 0), "Navy"}, // 128 from Navy, 232 from Pine
    };
    for (const auto &c : cases) {
        // Scores are sums of channel differences: (250,130,80) is 5 + 3 + 0 = 8 from Coral,
        // (120,120,120) is 8 x 3 = 24 from Grey and (240,10,120) is 15 + 10 + 8 = 33 from Rose.
        const auto hit = FindNearestUserColor(c.target, root, true);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->Entry().name, c.name);
    }
    // A folder that does not exist holds no colours, so there is no result.
    EXPECT_FALSE(FindNearestUserColor(RGBQuad(), dir.filePath("none"), true).has_value());
}

TEST(UserColorLibrary, NearestIsBySumOfDifferencesFirstWins)
{
    // Sum 30 for the first, 36 for the second: the sum decides, though the second is nearer in space.
    const std::vector<TUserColorEntry> entries = {
        Entry("a", 16, 0, 0, 130, 100, 100), Entry("b", 16, 0, 0, 112, 112, 112),
        Entry("c", 16, 0, 0, 100, 130, 100), // the same score as a: a stays
    };
    // a and c both score 30 and b scores 12 x 3 = 36; measured as a distance b (about 20.8) would
    // beat a (30). The lowest sum wins and on equal sums the earlier index stays, so the answer is
    // 0.
    EXPECT_EQ(NearestUserColorIndex(entries, RGBQuad::FromRGB(100, 100, 100)), 0);
    // An empty list gives -1.
    EXPECT_EQ(NearestUserColorIndex({}, RGBQuad()), -1);
}

TEST(PlainNames, TypedNamesAreOnePlainName)
{
    // Refused are empty and blank names, the dot names and anything holding either kind of slash,
    // each of which could name a path rather than one file in the folder.
    for (const char *bad : {"", "  ", ".", "..", "/", "\\", "a/b", "..\\x", "/etc/passwd"})
        EXPECT_FALSE(IsPlainName(QString::fromLatin1(bad))) << bad;
    // Dots alone do not make a name bad: "...x" passes.
    for (const char *good : {"my colours", "a.ucl", "...x", "Demo.UCL"})
        EXPECT_TRUE(IsPlainName(QString::fromLatin1(good))) << good;
    // The extension is added only when the name does not already end with it, compared without
    // case; "x.pcl" gets ".ucl" appended, not swapped in.
    EXPECT_EQ(WithExtension("x", ".ucl"), "x.ucl");
    EXPECT_EQ(WithExtension("x.UCL", ".ucl"), "x.UCL");
    EXPECT_EQ(WithExtension("x.pcl", ".ucl"), "x.pcl.ucl");
}

TEST(LibraryPrint, PagesOfAUserLibrary)
{
    const struct
    {
        int entries;
        ChipSize size;
        int pages;
    } cases[] = {
        {100, ChipSize::Small, 1}, {100, ChipSize::Medium, 1}, {100, ChipSize::Large, 3},
        {0, ChipSize::Large, 1},   {141, ChipSize::Small, 2},  {350, ChipSize::Medium, 4},
    };
    // A Large page holds 35 colours (five columns by seven rows, below), so 100 colours need 3
    // pages; an empty library still prints one page, and 141 Small colours spill onto a second.
    for (const auto &c : cases)
        EXPECT_EQ(UserLibraryPageCount(c.entries, c.size), c.pages) << c.entries;
    // The last colour of a Large page sits in the fifth column of the seventh row.
    EXPECT_EQ(UserLibrarySwatch(ChipSize::Large, 34), QRect(4 * 231 + 24, 6 * 241 + 50, 211, 211));
    // Index 11 lands in column 1 of row 1, so a Small row holds ten; the pitch is 115 by 114 from
    // an origin of (24, 65).
    EXPECT_EQ(UserLibrarySwatch(ChipSize::Small, 11), QRect(115 + 24, 114 + 65, 100, 84));
}

} // namespace
} // namespace wc
