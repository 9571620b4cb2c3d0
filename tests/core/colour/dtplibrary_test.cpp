/*
 * Tests the desktop colour books. It covers the version-500 file with per-colour tags and the
 * older untagged form, and how damaged or foreign bytes are read. It also covers the tags a
 * chooser can sort by, text and nearest-colour search, and the view's strip positions. Other tests
 * build a book from tab-separated text, read and write the library settings in an ini file, and
 * count printed pages. Most tests share SmallBook, six colours tagged the way the book maker tags
 * them, so the search table's indices refer to that order. A truncated read keeps the colours it
 * finished before the end.
 */
#include "colour/dtpbookmaker.h"
#include "colour/dtplibrary.h"
#include "colour/dtpsettings.h"
#include "colour/libraryprint.h"
#include "shell/binaryio.h"
#include "shell/codepage.h"
#include "shell/inifile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

// Returns the int32 as BinaryWriter lays it out, so the expected byte strings use the same byte
// order as the writer.
QByteArray Int32(int32_t v)
{
    BinaryWriter w;
    w.I32(v);
    return w.Buffer();
}

// A book colour as the book maker makes it: code, colour name and book order tags.
TDtpColor BookColor(const std::string &code, const std::string &name, int32_t order, uint8_t r, uint8_t g,
                    uint8_t b)
{
    TDtpColor c;
    c.color.SetPantoneColor2(TColorData(), code, std::nullopt);
    c.color.rgb = RGBQuad::FromRGB(r, g, b);
    c.tags.AddTag(TAG_PANTONE_BOOK_ORDER, TAG_INT_TYPE, 1, &order);
    // Character tags store their length including the terminating zero, hence size() + 1.
    c.tags.AddTag(TAG_PANTONE_COLOR, TAG_CHAR_TYPE, int32_t(code.size() + 1), code.c_str());
    c.tags.AddTag(TAG_PANTONE_COLOR_NAME, TAG_CHAR_TYPE, int32_t(name.size() + 1), name.c_str());
    // Every book colour is marked not modifiable with a single zero byte.
    const uint8_t no = 0;
    c.tags.AddTag(TAG_IS_MODIFYABLE, TAG_BYTE_TYPE, 1, &no);
    return c;
}

TDtpColorLibrary SmallBook()
{
    TDtpColorLibrary book;
    book.colors = {
        BookColor("11-0601", "Chalk", 1, 240, 238, 228),  BookColor("14-1064", "Saffron Thread", 2, 240, 160, 40),
        BookColor("18-1662", "Warp Red", 3, 190, 30, 45), BookColor("19-4052", "Deep Loom", 4, 20, 50, 110),
        BookColor("18-1660", "red", 5, 200, 40, 50),      BookColor("15-1662", "Redwood Chip", 6, 160, 80, 60),
    };
    const char name[] = "Demo Book";
    // Only the first colour carries the book name, and sizeof counts its terminator. DtpBookLabel
    // reads the label from this tag.
    book.colors[0].tags.AddTag(TAG_BOOK_NAME, TAG_CHAR_TYPE, sizeof name, name);
    return book;
}

TEST(DtpLibrary, Version500BytesAndRoundTrip)
{
    TDtpColorLibrary lib;
    TDtpColor c;
    c.color.SetPantoneColor2(TColorData(), std::string("AB"), std::nullopt);
    c.color.page = 0x0102;
    c.color.number = 3;
    c.color.rgb = RGBQuad::FromRGB(0x30, 0x20, 0x10);
    const int32_t order = 7;
    c.tags.AddTag(TAG_PANTONE_BOOK_ORDER, TAG_INT_TYPE, 1, &order);
    lib.colors.push_back(c);
    const QByteArray bytes = WriteDtpColorLibrary(lib);
    // The layout is version 500, then the colour count, then each colour's record followed by its
    // tags. The literal bytes pin every field, so any change in the writer's layout or byte order
    // fails here.
    const QByteArray expected = Int32(500) + Int32(1) + QByteArray("\x06\x00\x02\x01\x03\x10\x20\x30\x00", 9)
        + QByteArray("\x02\x00"
                     "AB",
                     4)
        + QByteArray("2", 1) + Int32(1) + QByteArray("\x14\x04\x04\x00", 4) + Int32(1) + Int32(7);
    EXPECT_EQ(bytes, expected);

    TDtpColorLibrary back;
    ASSERT_EQ(ReadDtpColorLibrary(bytes, &back), LibraryReadStatus::Ok);
    EXPECT_EQ(back.version, 500);
    ASSERT_EQ(back.Count(), 1);
    // Compare checks the colour record after the round trip. DtpTagValue then shows that the
    // integer order tag survived and formats it as text.
    EXPECT_TRUE(back.colors[0].color.Compare(c.color));
    EXPECT_EQ(DtpTagValue(back.colors[0], TAG_PANTONE_BOOK_ORDER, CodePage()), "7");

    const TDtpColorLibrary book = SmallBook();
    ASSERT_EQ(ReadDtpColorLibrary(WriteDtpColorLibrary(book), &back), LibraryReadStatus::Ok);
    ASSERT_EQ(back.Count(), book.Count());
    for (int i = 0; i < book.Count(); ++i) {
        // Tag counts are compared colour by colour, so a tag lost or added in writing shows up
        // here.
        EXPECT_TRUE(back.colors[size_t(i)].color.Compare(book.colors[size_t(i)].color));
        EXPECT_EQ(back.colors[size_t(i)].tags.Tags().size(), book.colors[size_t(i)].tags.Tags().size());
    }
}

TEST(DtpLibrary, OldFormWithoutVersionOrTags)
{
    // First int32 below 500: the count; then plain records without additional data.
    BinaryWriter w;
    // 120 is below 500, so the first int32 is read as the colour count of the old form, not as a
    // version.
    w.I32(120);
    for (int i = 0; i < 120; ++i) {
        TColorData c;
        c.SetUserColor(0, 0, 0, uint8_t(i), 0, 0, "lib", "Name " + std::to_string(i));
        c.SaveToFile(w);
    }
    TDtpColorLibrary lib;
    ASSERT_EQ(ReadDtpColorLibrary(w.Buffer(), &lib), LibraryReadStatus::Ok);
    EXPECT_EQ(lib.version, 0);
    ASSERT_EQ(lib.Count(), 120);
    // Old-form colours come back with no tags at all.
    EXPECT_TRUE(lib.colors[5].tags.IsEmpty());
    const std::vector<uint8_t> tags = DtpChooserTags(lib);
    // With no tags the chooser offers only TAG_DEFAULT, whose value is the colour's user name.
    EXPECT_EQ(tags, std::vector<uint8_t>({TAG_DEFAULT}));
    EXPECT_EQ(DtpInitialTagChoice(tags), 0);
    EXPECT_EQ(DtpTagValue(lib.colors[5], TAG_DEFAULT, CodePage()), "Name 5");
}

TEST(DtpLibrary, DamagedFilesKeepWhatWasRead)
{
    const QByteArray good = WriteDtpColorLibrary(SmallBook());
    TDtpColorLibrary lib;
    // Cutting three bytes off the end damages only the last colour, so five of six are kept with
    // EndsEarly.
    EXPECT_EQ(ReadDtpColorLibrary(good.left(good.size() - 3), &lib), LibraryReadStatus::EndsEarly);
    EXPECT_EQ(lib.Count(), 5);
    // A count the bytes cannot hold is refused before anything is allocated.
    EXPECT_EQ(ReadDtpColorLibrary(Int32(500) + Int32(0x7FFFFFFF), &lib), LibraryReadStatus::EndsEarly);
    // The failed read also emptied the library, which held five colours from the previous call.
    EXPECT_EQ(lib.Count(), 0);
    // A negative count is not treated as a short file but as a different format.
    EXPECT_EQ(ReadDtpColorLibrary(Int32(500) + Int32(-4), &lib), LibraryReadStatus::OtherFormat);
    // A single byte cannot hold even the first int32.
    EXPECT_EQ(ReadDtpColorLibrary(QByteArray("\x01", 1), &lib), LibraryReadStatus::EndsEarly);
    // A user colour library is the other ".ucl" form.
    QByteArray user;
    TUserColorEntry e;
    e.name = "Sky";
    ASSERT_TRUE(WriteUserColorLibrary({e}, &user));
    // The bytes of a user colour library are reported as another format, not as a damaged book.
    EXPECT_EQ(ReadDtpColorLibrary(user, &lib), LibraryReadStatus::OtherFormat);
    // Bytes after the last colour (left by an older rewrite) are never read.
    ASSERT_EQ(ReadDtpColorLibrary(good + QByteArray(40, '\x55'), &lib), LibraryReadStatus::Ok);
    // Reading stops after the counted colours, so all six are kept and the trailing bytes are
    // ignored.
    EXPECT_EQ(lib.Count(), 6);
}

TEST(DtpLibrary, ChooserTagsAndBookLabel)
{
    TDtpColorLibrary book = SmallBook();
    std::vector<uint8_t> tags = DtpChooserTags(book);
    // The chooser offers the tags found on the colours in this order. TAG_BOOK_NAME and
    // TAG_IS_MODIFYABLE are present but not offered.
    EXPECT_EQ(tags, std::vector<uint8_t>({TAG_PANTONE_BOOK_ORDER, TAG_PANTONE_COLOR, TAG_PANTONE_COLOR_NAME}));
    // The starting choice is index 1, which is the colour code tag here.
    EXPECT_EQ(DtpInitialTagChoice(tags), 1);
    // Choosing index 2 brings that tag to the front. With three tags, this swaps the first and
    // last.
    ChooseDtpTag(&tags, 2);
    EXPECT_EQ(tags, std::vector<uint8_t>({TAG_PANTONE_COLOR_NAME, TAG_PANTONE_COLOR, TAG_PANTONE_BOOK_ORDER}));
    EXPECT_EQ(DtpTagDisplayName(TAG_PANTONE_COLOR), QString::fromUtf8("PANTONE® Color"));
    // The book name tag has no display name, in line with its absence from the chooser.
    EXPECT_TRUE(DtpTagDisplayName(TAG_BOOK_NAME).isEmpty());

    const CodePage cp;
    EXPECT_EQ(DtpBookLabel(book, cp), "Demo Book");
    // A book named with "PANTONE" and the Korean registered sign shows the sign in the label.
    const char named[] = "PANTONE\xA2\xE7 f + h cotton";
    book.colors[0].tags.Reset();
    book.colors[0].tags.AddTag(TAG_BOOK_NAME, TAG_CHAR_TYPE, sizeof named, named);
    EXPECT_EQ(DtpBookLabel(book, cp), QString::fromUtf8("PANTONE® f + h cotton"));
    // A short name is shown as it is, never read past its end.
    const char shortName[] = "PAN";
    book.colors[0].tags.Reset();
    book.colors[0].tags.AddTag(TAG_BOOK_NAME, TAG_CHAR_TYPE, 3, shortName); // no terminator stored
    EXPECT_EQ(DtpBookLabel(book, cp), "PAN");
}

TEST(DtpLibrary, SearchByTextTable)
{
    const TDtpColorLibrary book = SmallBook();
    const std::vector<uint8_t> tags = DtpChooserTags(book);
    const CodePage cp;
    // Colours: 0 Chalk, 1 Saffron Thread, 2 Warp Red, 3 Deep Loom, 4 red (exact), 5 Redwood Chip.
    const struct
    {
        const char *text;
        bool exact;
        bool fromCurrent;
        int selected;
        int found;
    } cases[] = {
        {"RED", false, false, -1, 2}, // first candidate
        {"red", false, true, 2, 4}, // find next after the selected
        {"red", false, true, 4, 5},       {"red", false, true, 5, -1}, // nothing after the last
        {"red", false, true, -1, 2}, // nothing selected: from the first
        {"red", true, false, -1, 4}, // the exact hit
        {"red", true, false, 0, 4}, // the selection does not matter
        {"red", true, true, 4, 2}, // find previous: before the selected one, no exact hit there
        {"red", true, true, 5, 4},        {"red", true, true, 2, -1},
        {"loom", true, false, -1, 3}, // no exact hit: the last candidate
        {"18-16", true, false, -1, 4}, // by code: the last candidate
        {"3", false, false, -1, 2}, // by book order
        {"14-1064", false, false, -1, 1}, {"violet", false, false, -1, -1},
    };
    // The search matches text in any chooser tag, ignoring case. Without exact, it returns the
    // first match after the selection, or from the start when nothing is selected or fromCurrent
    // is off, and -1 past the last. With exact, an exact hit wins, otherwise the last candidate.
    // With exact and fromCurrent, it looks only before the selection.
    for (const auto &c : cases)
        EXPECT_EQ(SearchDtpText(book, tags, QString::fromLatin1(c.text), c.exact, c.fromCurrent, c.selected, cp),
                  c.found)
            << c.text << " exact " << c.exact << " current " << c.fromCurrent << " selected " << c.selected;
}

TEST(DtpLibrary, NearestIsEuclideanFirstWins)
{
    TDtpColorLibrary lib;
    for (auto rgb : {RGBQuad::FromRGB(130, 100, 100), RGBQuad::FromRGB(112, 112, 112),
                     RGBQuad::FromRGB(100, 112, 112), RGBQuad::FromRGB(88, 88, 88)}) {
        TDtpColor c;
        c.color.rgb = rgb;
        lib.colors.push_back(c);
    }
    // Distances from (100, 100, 100): 30, 20.8, 16.97, 20.8.
    EXPECT_EQ(NearestDtpColor(lib, RGBQuad::FromRGB(100, 100, 100)), 2);
    // (112, 112, 112) and (88, 88, 88) are equally near (100, 100, 100) ± 12: the first stays.
    lib.colors.erase(lib.colors.begin() + 2);
    // After the erase, indices 1 and 2 are the tied greys, and the tie keeps the earlier index.
    EXPECT_EQ(NearestDtpColor(lib, RGBQuad::FromRGB(100, 100, 100)), 1);
    // An empty library has no nearest colour and gives -1.
    EXPECT_EQ(NearestDtpColor(TDtpColorLibrary(), RGBQuad()), -1);
}

TEST(DtpLibrary, FoundColorIsANamedColourWithTheLibraryName)
{
    const TDtpColorLibrary book = SmallBook();
    // The found colour takes the library name passed in as its name, not its own name tag, and
    // keeps the tag-free colour code.
    const TColorData found = DtpFoundColor(book.colors[2], "Demo Book");
    EXPECT_EQ(found.kind, ColorKind::PantoneNamed);
    EXPECT_EQ(found.pantoneCode, "18-1662");
    EXPECT_EQ(found.pantoneName, "Demo Book");
    EXPECT_TRUE(found.rgb.SameColor(RGBQuad::FromRGB(190, 30, 45)));
}

TEST(DtpLibrary, ViewPositions)
{
    // Strips hold seven colours, as the print test's 7 * strips shows. So 36 colours fill 6
    // strips, 35 fill 5, and with five strips in view one scroll position remains for 36.
    // DtpPositionShowing keeps the position while the colour's strip is visible. Otherwise it puts
    // that strip at the top, limited to the maximum position.
    EXPECT_EQ(DtpStripCount(36), 6);
    EXPECT_EQ(DtpMaxPosition(36), 1);
    EXPECT_EQ(DtpMaxPosition(35), 0);
    EXPECT_EQ(DtpMaxPosition(0), 0);
    EXPECT_EQ(DtpPositionShowing(0, 34, 100), 0); // strip 4 is shown
    EXPECT_EQ(DtpPositionShowing(0, 35, 100), 5); // strip 5 comes to the top
    EXPECT_EQ(DtpPositionShowing(0, 99, 100), 10); // clamped to strips 10 .. 14
    EXPECT_EQ(DtpPositionShowing(7, 14, 100), 2);
}

TEST(DtpBookMaker, CottonColumnsTagsAndPearlWarning)
{
    QByteArray text;
    for (int line = 1; line <= 386; ++line) {
        QStringList fields(21, QStringLiteral("x"));
        fields[0] = QString::number(line / 7 + 1);
        fields[1] = QString::number(line % 7);
        fields[3] = QString::number(1000 + line);
        fields[4] = QStringLiteral("11-%1").arg(line, 4, 10, QLatin1Char('0'));
        fields[5] = QStringLiteral("Colour %1").arg(line);
        // RGB columns 18 to 20 hold 12.9, 200 and 255.99. The colour comes out as (12, 200, 255),
        // so the fractions are cut off.
        fields[18] = QStringLiteral("12.9");
        fields[19] = QStringLiteral("200");
        fields[20] = QStringLiteral("255.99");
        text += fields.join(QLatin1Char('\t')).toUtf8() + "\r\n";
        if (line == 10)
            text += "\r\n"; // blank lines make no colour
    }
    TDtpColorLibrary book;
    const BookMakeResult result = MakeDtpBook(text, "Demo f + h cotton", BookColumns::Cotton, CodePage(), &book);
    ASSERT_TRUE(result.Ok()) << result.problem << " line " << result.line;
    EXPECT_EQ(result.colors, 386);
    ASSERT_EQ(book.Count(), 386);
    const TDtpColor &first = book.colors[0];
    EXPECT_EQ(first.color.kind, ColorKind::PantoneNamed);
    EXPECT_EQ(first.color.page, 1);
    EXPECT_EQ(first.color.number, 1);
    EXPECT_EQ(first.color.pantoneCode, "11-0001");
    EXPECT_TRUE(first.color.rgb.SameColor(RGBQuad::FromRGB(12, 200, 255)));
    std::vector<uint8_t> order;
    for (const auto &tag : first.tags.Tags())
        order.push_back(tag.number);
    // The first colour carries five tags in a fixed order, among them the book name, which later
    // colours lack.
    EXPECT_EQ(order, std::vector<uint8_t>({20, 21, 22, 1, 40}));
    EXPECT_EQ(DtpTagValue(first, TAG_PANTONE_BOOK_ORDER, CodePage()), "1001");
    EXPECT_EQ(DtpTagValue(first, TAG_PANTONE_COLOR_NAME, CodePage()), "Colour 1");
    EXPECT_EQ(book.colors[1].tags.GetTag(TAG_BOOK_NAME), nullptr);
    for (int i = 1; i <= 386; ++i)
        EXPECT_EQ(book.colors[size_t(i - 1)].tags.GetTag(TAG_PANTONE_PEARL_COLOR_WARNING_MSG) != nullptr,
                  i >= 379 && i <= 385)
            << i;
    // The book file reads back whole.
    TDtpColorLibrary back;
    ASSERT_EQ(ReadDtpColorLibrary(WriteDtpColorLibrary(book), &back), LibraryReadStatus::Ok);
    EXPECT_EQ(back.Count(), 386);
    // The book name stored on the first colour survives the file round trip and still gives the
    // label.
    EXPECT_EQ(DtpBookLabel(back, CodePage()), "Demo f + h cotton");
}

TEST(DtpBookMaker, PaperColumnsAndTextLimits)
{
    // BookColumnsFor chooses the column layout from the book name. These two names give Paper and
    // Cotton.
    EXPECT_EQ(BookColumnsFor("PANTONE\xA2\xE7 f + h paper"), BookColumns::Paper);
    EXPECT_EQ(BookColumnsFor("Demo cotton"), BookColumns::Cotton);
    QStringList fields(40, QStringLiteral("0"));
    fields[2] = QStringLiteral("5");
    fields[3] = QStringLiteral("P 1-8 C");
    // 43 Hangul syllables: 86 bytes in CP949, cut to 42 syllables (84 bytes).
    fields[4] = QString(43, QChar(0xAC00));
    fields[37] = QStringLiteral("1");
    fields[38] = QStringLiteral("2");
    fields[39] = QStringLiteral("3");
    TDtpColorLibrary book;
    // The name limit is counted in code-page bytes. The cut keeps whole syllables, so 42 come
    // back.
    const CodePage korean("CP949");
    ASSERT_TRUE(MakeDtpBook(fields.join('\t').toUtf8(), "b", BookColumns::Paper, korean, &book).Ok());
    EXPECT_EQ(book.colors[0].color.pantoneCode, "P 1-8 C");
    EXPECT_EQ(DtpTagValue(book.colors[0], TAG_PANTONE_COLOR_NAME, korean), QString(42, QChar(0xAC00)));
    EXPECT_TRUE(book.colors[0].color.rgb.SameColor(RGBQuad::FromRGB(1, 2, 3)));
}

TEST(DtpBookMaker, WrongLinesAreNamed)
{
    // goodLine.left(20) keeps ten of the 21 fields, too few for a cotton line.
    const QByteArray goodLine = QStringList(21, QStringLiteral("1")).join('\t').toUtf8();
    QStringList badColour(21, QStringLiteral("1"));
    // 256 is outside the 0..255 range of a colour channel.
    badColour[19] = QStringLiteral("256");
    QStringList badPage(21, QStringLiteral("1"));
    badPage[0] = QStringLiteral("Page");
    const struct
    {
        QByteArray text;
        BookMakeResult::Problem problem;
        int line;
    } cases[] = {
        {goodLine + "\n" + goodLine.left(20), BookMakeResult::TooFewFields, 2},
        {goodLine + "\n\n" + badColour.join('\t').toUtf8(), BookMakeResult::BadValue, 3},
        {badPage.join('\t').toUtf8(), BookMakeResult::BadValue, 1},
        {"\n \n", BookMakeResult::NoColors, 0},
    };
    for (const auto &c : cases) {
        TDtpColorLibrary book;
        // The book starts with one colour so the test can see that a failed make leaves it
        // untouched.
        book.colors.resize(1);
        const BookMakeResult r = MakeDtpBook(c.text, "b", BookColumns::Cotton, CodePage(), &book);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(book.Count(), 1); // nothing made
    }
}

TEST(DtpSettings, ColorLibraryIniAndWorkingCopies)
{
    IniFile ini;
    ini.Parse("[PantoneColor]\nFileName=../../etc/passwd\n[userdtpcolor]\nFileName=Mine.ucl\nDirectoryName=/x/y\n");
    const DtpLibrarySettings pantone = ReadDtpSettings(ini, DtpMode::Pantone, "/data");
    EXPECT_EQ(pantone.fileName, "PANTONE f + h paper.pcl"); // not one plain name: the default
    // The section has no DirectoryName, so the directory defaults to color/Pantone under the data
    // folder.
    EXPECT_EQ(pantone.directoryName, "/data/color/Pantone");
    const DtpLibrarySettings user = ReadDtpSettings(ini, DtpMode::UserDtp, "/data");
    EXPECT_EQ(user.fileName, "Mine.ucl");
    // The user section's file and directory are taken as written.
    EXPECT_EQ(user.directoryName, "/x/y");
    WriteDtpSettings(ini, DtpMode::Pantone, {"Book.pcl", "/b"});
    EXPECT_EQ(ini.ReadString("PantoneColor", "FileName"), "Book.pcl");
    // Working copies are kept under Backup in the data folder, one fixed name for each mode.
    EXPECT_EQ(DtpWorkingCopy("/data", DtpMode::Pantone), "/data/Backup/pantonecolorlib.bak");
    EXPECT_EQ(DtpWorkingCopy("/data", DtpMode::UserDtp), "/data/Backup/userdtpcolorlib.bak");

    QTemporaryDir dir;
    for (const char *name : {"b.pcl", "a.PCL", "c.ucl", "dpcl"})
        ASSERT_TRUE(WriteFileAtomically(dir.filePath(name), "x"));
    // Names come back sorted, with the .pcl suffix removed in any letter case, and the .ucl file
    // left out.
    EXPECT_EQ(DtpBookNames(dir.path()), QStringList({"a", "b", "dpcl"}));
    QString problem;
    // A failed copy reports why in problem and must not touch the target.
    EXPECT_TRUE(CopyLibraryFile(dir.filePath("b.pcl"), dir.filePath("copy.bak"), &problem));
    EXPECT_FALSE(CopyLibraryFile(dir.filePath("none.pcl"), dir.filePath("copy.bak"), &problem));
    EXPECT_FALSE(problem.isEmpty());
    QByteArray copied;
    ASSERT_TRUE(ReadWholeFile(dir.filePath("copy.bak"), &copied));
    EXPECT_EQ(copied, "x"); // the failed copy left the working copy as it was
}

TEST(LibraryPrint, DtpPagesFollowThePageHeight)
{
    const QSize letter(1280, 1680); // 8 × 10.5 inches
    // How many strips fit depends on page height, chip size and the last argument. At seven
    // colours a strip, 7 * strips colours fill exactly one page and one more starts a second.
    const int strips = DtpStripsPerPage(letter, ChipSize::Large, 3);
    EXPECT_GE(strips, 5);
    EXPECT_EQ(DtpLibraryPageCount(7 * strips, letter, ChipSize::Large, 3), 1);
    EXPECT_EQ(DtpLibraryPageCount(7 * strips + 1, letter, ChipSize::Large, 3), 2);
    EXPECT_GT(DtpStripsPerPage(letter, ChipSize::Small, 3), strips);
    // Zero colours still print one page.
    EXPECT_EQ(DtpLibraryPageCount(0, letter, ChipSize::Small, 1), 1);
}

} // namespace
} // namespace wc
