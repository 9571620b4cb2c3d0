/*
 * Tests how ColourLibraries turns colour data into code text, kind names and information lines,
 * and how it picks the nearest library colour. The libraries are built either in memory from a few
 * hand-made entries or from a folder of library files. Most tests share SmallLibraries, so the
 * expected codes and distances below follow from its four entries. A missing folder must give four
 * empty libraries. The shipped files must hold distinct codes that search back to their own place,
 * and must save back to identical bytes.
 */
#include "colour/colourlibraries.h"

#include "shell/binaryio.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace wc {
namespace {

// Gives each of the four libraries exactly one block, keyed by pages 21, 1001, 11 and 2, with one
// entry each. Fields not set here keep the entry type's defaults.
ColourLibraries SmallLibraries()
{
    ColourLibraries libs;
    TStandardColorEntry s;
    s.number = 2;
    s.code = 42;
    s.red = 100;
    s.green = 100;
    s.blue = 100;
    // Page 21, number 2 and code 42 make the standard code text "0042" below, which is four digits
    // with leading zeros.
    libs.Standard().Blocks() = {{21, {s}}};
    TTextileColorEntry t;
    t.number = 1;
    t.group = 19;
    // Group 19 and serial 305 become the textile code "19-0305" in the cases below.
    t.serial = 305;
    t.red = 110;
    t.green = 100;
    t.blue = 100;
    libs.Textile().Blocks() = {{1001, {t}}};
    TPantone1000Entry p;
    p.number = 0;
    // The expected code text for this entry is its name, Moss, not a number built from the code.
    p.code = 0x8000 + 4;
    p.name = "Moss";
    p.red = 10;
    libs.Pantone1000().Blocks() = {{11, {p}}};
    TPantoneTextileEntry pt;
    pt.number = 3;
    pt.group = 12;
    pt.serial = 4;
    // Blue 10 makes this the entry NearestLibraryColor picks for (0, 0, 9) from the Pantone pair.
    pt.blue = 10;
    libs.PantoneTextile().Blocks() = {{2, {pt}}};
    return libs;
}

TEST(ColourLibraries, CodeTextAndKindNameOfEveryKind)
{
    const ColourLibraries libs = SmallLibraries();
    struct Case
    {
        uint16_t kind, page;
        uint8_t number;
        const char *code;
        const char *kindName;
    };
    // Each row gives kind, page and number with the expected code and kind name. Kind 0 needs no
    // library: with all zeros it shows rgb (1, 2, 3) as each channel taken from 255, 254-253-252.
    // Kinds 2 and 5 read the same PantoneTextile entry under different names. A number or page
    // with no entry gives an empty code.
    const Case cases[] = {
        {0, 548, 11, "38-1:12", "Printer Color"},    {0, 0, 0, "254-253-252", "Normal Color"},
        {1, 11, 0, "Moss", "PT 1000 Color"},         {2, 2, 3, "12-0004", "PT Textile Color"},
        {5, 2, 3, "12-0004", "Pantone Color"},       {3, 21, 2, "0042", "LM Standard Color"},
        {4, 1001, 1, "19-0305", "LM Textile Color"}, {3, 21, 3, "", "LM Standard Color"}, // unknown number
        {4, 1002, 1, "", "LM Textile Color"},
    };
    for (const Case &c : cases) {
        TColorData d;
        d.kind = c.kind;
        d.page = c.page;
        d.number = c.number;
        // The rgb is the same in every row, so only kind, page and number choose the text.
        d.rgb = RGBQuad::FromRGB(1, 2, 3);
        EXPECT_EQ(ColorCodeText(d, libs), c.code) << c.kind << "/" << c.page;
        EXPECT_EQ(ColorKindName(d), QString::fromLatin1(c.kindName));
    }
    TColorData named;
    // A named colour made from a default TColorData shows its given code as its code text.
    named.SetPantoneColor2(TColorData {}, std::string("Sky 12"), std::nullopt);
    EXPECT_EQ(ColorCodeText(named, libs), "Sky 12");
    EXPECT_EQ(ColorKindName(named), QStringLiteral("PANTONE Color"));
    TColorData user;
    // A user colour shows its own name as code text, while UserBaseKindName names the kind it was
    // based on. Base kind 6 with an extra code string reads as a named colour.
    user.SetUserColor(3, 21, 2, 1, 2, 3, "Folder", "Mine");
    EXPECT_EQ(ColorCodeText(user, libs), "Mine");
    EXPECT_EQ(ColorKindName(user), QStringLiteral("User Color"));
    EXPECT_EQ(UserBaseKindName(user), QStringLiteral("User (LM Standard Color)"));
    user.SetUserColor(0, 0, 0, 1, 2, 3, "Folder", "Mine");
    EXPECT_EQ(UserBaseKindName(user), QStringLiteral("User (Normal Color)"));
    user.SetUserColor(6, 0, 0, 1, 2, 3, "Folder", "Mine", std::string("X"));
    EXPECT_EQ(UserBaseKindName(user), QStringLiteral("User (PANTONE Color)"));
}

TEST(ColourLibraries, InformationLines)
{
    const ColourLibraries libs = SmallLibraries();
    TColorData plain;
    plain.SetNormal(255, 0, 10);
    // SetNormal(255, 0, 10) shows each channel taken from 255, each with a leading space: 0, 255,
    // 245.
    EXPECT_EQ(ColorInformation(plain, libs).code, QStringLiteral(" 0 - 255 - 245"));
    TColorData pt;
    pt.SetPantoneColor(0, 0, 0, 0, 0);
    EXPECT_EQ(ColorInformation(pt, libs).kindName, QStringLiteral("Pantone Color"));
    // An all-zero PantoneColor has no library entry here and falls back to the same
    // inverted-channel text as a normal colour.
    EXPECT_EQ(ColorInformation(pt, libs).code, QStringLiteral(" 255 - 255 - 255"));
    TColorData user;
    user.SetUserColor(4, 1001, 1, 1, 2, 3, "Folder", "Mine");
    // User lines read folder, a dash and the name, then the base library code in parentheses. When
    // the base kind gives no code, only a trailing space follows.
    EXPECT_EQ(ColorInformation(user, libs).code, QStringLiteral("Folder - Mine:(19-0305)"));
    user.SetUserColor(6, 0, 0, 1, 2, 3, "Folder", "Mine", std::string("Sky 12"));
    EXPECT_EQ(ColorInformation(user, libs).code, QStringLiteral("Folder - Mine:(Sky 12)"));
    user.SetUserColor(0, 0, 0, 1, 2, 3, "Folder", "Mine");
    EXPECT_EQ(ColorInformation(user, libs).code, QStringLiteral("Folder - Mine "));
}

TEST(ColourLibraries, NearestOfTwoLibraries)
{
    const ColourLibraries libs = SmallLibraries();
    // (105, 100, 100) is 5 from both in-house colours: the first library's stays.
    TColorData c = NearestLibraryColor(LibraryPair::InHouse, 105, 100, 100, libs);
    EXPECT_EQ(c.kind, ColorKind::LmStandard);
    EXPECT_EQ(c.page, 21);
    EXPECT_EQ(c.number, 2);
    // Strictly nearer to the textile colour.
    c = NearestLibraryColor(LibraryPair::InHouse, 108, 100, 100, libs);
    EXPECT_EQ(c.kind, ColorKind::LmTextile);
    EXPECT_EQ(c.page, 1001);
    EXPECT_EQ(c.number, 1);
    // The Pantone pair searches Pantone1000 and PantoneTextile. Blue 9 is nearest the textile
    // entry with blue 10.
    c = NearestLibraryColor(LibraryPair::Pantone, 0, 0, 9, libs);
    EXPECT_EQ(c.kind, ColorKind::PantoneTextile);
    EXPECT_EQ(c.number, 3);

    // With no entries at all the result is a plain colour that carries the requested RGB.
    const ColourLibraries empty;
    c = NearestLibraryColor(LibraryPair::Pantone, 7, 8, 9, empty);
    EXPECT_TRUE(c.IsPlain());
    EXPECT_EQ(c.rgb, RGBQuad::FromRGB(7, 8, 9));
}

TEST(ColourLibraries, MissingFolderGivesEmptyLibraries)
{
    QTemporaryDir dir;
    // A folder that does not exist is not an error. Every library just loads empty.
    const ColourLibraries libs(dir.filePath(QStringLiteral("nothing")));
    EXPECT_TRUE(libs.Standard().IsEmpty());
    EXPECT_TRUE(libs.Textile().IsEmpty());
    EXPECT_TRUE(libs.Pantone1000().IsEmpty());
    EXPECT_TRUE(libs.PantoneTextile().IsEmpty());
    TColorData c;
    c.SetLmStandardColor(21, 0, 1, 2, 3);
    EXPECT_EQ(ColorCodeText(c, libs), "");
    c.SetPrinterColor(1, 0, 0, 0, 0);
    EXPECT_EQ(ColorCodeText(c, libs), "1-1:1"); // the printer colours need no file
}

// The shipped library files: every colour has a distinct code that finds it again, and saving the
// library gives the file back byte for byte.
template<class Library>
void CheckShippedLibrary(const Library &lib, int minimumColours)
{
    // ASSERT returns only from this helper, so one missing file still lets the other libraries be
    // checked.
    ASSERT_FALSE(lib.IsEmpty()) << lib.Path().toStdString();
    std::set<std::string> codes;
    int colours = 0;
    for (int b = 0; b < lib.BlockCount(); ++b) {
        const auto &block = lib.Blocks()[size_t(b)];
        // No block may hold more than seven entries.
        EXPECT_LE(block.entries.size(), 7u);
        for (int i = 0; i < int(block.entries.size()); ++i) {
            const std::string code = Library::Code(block.entries[size_t(i)]);
            // std::set::insert returns false for a code already seen, which flags a duplicate.
            EXPECT_TRUE(codes.insert(code).second) << code;
            int fb, fe;
            // SearchCode must lead each code back to the very block and entry index it came from.
            ASSERT_TRUE(lib.SearchCode(code, &fb, &fe)) << code;
            EXPECT_EQ(fb, b);
            EXPECT_EQ(fe, i);
            ++colours;
        }
    }
    EXPECT_GE(colours, minimumColours);
    QByteArray file, saved;
    ASSERT_TRUE(ReadWholeFile(lib.Path(), &file));
    // Writing the loaded blocks must reproduce the file exactly, so loading drops nothing the
    // writer needs.
    ASSERT_TRUE(WriteColorLibrary(lib.Blocks(), &saved));
    EXPECT_EQ(saved, file);
}

TEST(ColourLibraries, ShippedLibraryFiles)
{
    // WARPCRAFT_SOURCE_DATA_DIR is a macro given at build time, which points the test at the
    // source tree's data folder.
    const ColourLibraries libs(QDir(QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR)).filePath(QStringLiteral("color")));
    CheckShippedLibrary(libs.Standard(), 300);
    CheckShippedLibrary(libs.Textile(), 300);
    CheckShippedLibrary(libs.Pantone1000(), 300);
    CheckShippedLibrary(libs.PantoneTextile(), 300);
    // LM Textile pages follow the textile numbering above 1000.
    EXPECT_GT(libs.Textile().Blocks().front().page, 1000);
}

} // namespace
} // namespace wc
