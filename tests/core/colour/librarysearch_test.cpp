/*
 * Checks the library panel's search helpers against the colour libraries shipped in the source
 * data folder. It covers code lookup in each library mode, the Pantone lookup order, the
 * nearest-colour finder and its text, and the text for user colours. It also covers the LM view's
 * scroll positions and block pages, and the guide-print page lists, print ranges and strips. Most
 * tests keep their cases in a local table and check each row in a loop, with SCOPED_TRACE naming
 * the row that fails. Every test reads the same ColourLibraries object through Shipped().
 */
#include "colour/guideprint.h"
#include "colour/librarysearch.h"
#include "shell/codepage.h"

#include <QDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

// Builds the libraries on the first call as a function-local static, so the data folder is read
// only once for the whole test run and every caller gets the same object.
const ColourLibraries &Shipped()
{
    static const ColourLibraries libs(
        QDir(QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR)).filePath(QStringLiteral("color")));
    return libs;
}

// The searches of the library panel's code field, on the shipped libraries.
TEST(LibrarySearch, CodeSearchPerMode)
{
    // A row with found false expects no hit, and its other fields are never read. A page of 0
    // means the page is not checked: the Standard "0062" row pins only number 5 and block 1.
    const struct
    {
        LibraryMode mode;
        const char *code;
        bool found;
        uint16_t kind;
        uint16_t page;
        uint8_t number;
        int block;
    } cases[] = {
        {LibraryMode::Printer, "01-01:01", true, ColorKind::Normal, 1, 0, 0},
        {LibraryMode::Printer, "38-01:12", true, ColorKind::Normal, 548, 11, 37},
        {LibraryMode::Printer, "37-07:36", true, ColorKind::Normal, 547, 35, 36},
        {LibraryMode::Printer, "38-1:12", false, 0, 0, 0, -1}, // fields are two digits
        {LibraryMode::Printer, "37-08:01", false, 0, 0, 0, -1}, // the neutrals have 7 sub-pages
        {LibraryMode::Printer, "01-01:__", false, 0, 0, 0, -1}, // a half-typed code
        {LibraryMode::Standard, "0011", true, ColorKind::LmStandard, 21, 0, 0},
        {LibraryMode::Standard, "0062", true, ColorKind::LmStandard, 0, 1, 5},
        {LibraryMode::Standard, "9999", false, 0, 0, 0, -1},
        {LibraryMode::Textile, "12-0000", true, ColorKind::LmTextile, 1001, 0, 0},
        {LibraryMode::Textile, "12-9999", false, 0, 0, 0, -1},
        // The other modes do not search the fixed systems.
        {LibraryMode::Guide, "0011", false, 0, 0, 0, -1},
        {LibraryMode::User, "0011", false, 0, 0, 0, -1},
        {LibraryMode::Dtp, "0011", false, 0, 0, 0, -1},
        {LibraryMode::Pantone, "12-0000", false, 0, 0, 0, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<LibraryHit> hit = SearchLibraryCode(c.mode, c.code, Shipped());
        ASSERT_EQ(hit.has_value(), c.found);
        if (!hit)
            continue;
        EXPECT_EQ(hit->color.kind, c.kind);
        // The page check is skipped when the row gives 0, because "0062" is identified by its
        // block and number alone.
        if (c.page) {
            EXPECT_EQ(hit->color.page, c.page);
        }
        EXPECT_EQ(hit->color.number, c.number);
        EXPECT_EQ(hit->block, c.block);
        // A library colour found shows the code it was found by.
        if (c.mode != LibraryMode::Printer) {
            // Printer rows are left out of this check because their text drops the leading zeros
            // that the search requires. The check after the loop covers them.
            EXPECT_EQ(ColorCodeText(hit->color, Shipped()), c.code);
        }
    }
    // The search accepts only two-digit fields, but the code text writes the same colour without
    // padding, so "38-01:12" reads back as "38-1:12".
    const std::optional<LibraryHit> printer = SearchLibraryCode(LibraryMode::Printer, "38-01:12", Shipped());
    ASSERT_TRUE(printer);
    EXPECT_EQ(ColorCodeText(printer->color, Shipped()), "38-1:12");
}

// Per the cases, a Pantone 1000 code or name is found first. A named colour matches without regard
// to case. A code found only in the textile library gives a PantoneTextile hit. An unknown code or
// an empty string gives no hit.
TEST(LibrarySearch, SpecialSearchTriesPantone1000First)
{
    const struct
    {
        const char *code;
        bool found;
        uint16_t kind;
    } cases[] = {
        {"0111", true, ColorKind::Pantone1000},
        {"chalk", true, ColorKind::Pantone1000}, // a named colour, without regard to case
        {"12-0000", true, ColorKind::PantoneTextile}, // only the textile library has it
        {"99-9999", false, 0},
        {"", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<LibraryHit> hit = SearchPantoneCode(c.code, Shipped());
        ASSERT_EQ(hit.has_value(), c.found);
        if (hit) {
            EXPECT_EQ(hit->color.kind, c.kind);
        }
    }
}

TEST(LibrarySearch, FinderFindsTheNearestColourAndItsText)
{
    // A colour of each library finds itself; its text is the code, or " c-m-y" for a printer colour.
    const TColorData standard = SearchLibraryCode(LibraryMode::Standard, "0062", Shipped())->color;
    // Feeding the rgb of "0062" back to the finder must return that exact library colour, so the
    // search and its text form a round trip.
    auto hit = NearestLibraryHit(LibraryMode::Standard, standard.rgb, Shipped());
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->color.Compare(standard));
    EXPECT_EQ(FinderText(LibraryMode::Standard, hit->color, Shipped()), QStringLiteral("0062"));

    // A dark grey of 48, 48, 48 is nearest to textile "12-0000", the first textile code.
    hit = NearestLibraryHit(LibraryMode::Textile, RGBQuad::FromRGB(48, 48, 48), Shipped());
    ASSERT_TRUE(hit);
    EXPECT_EQ(FinderText(LibraryMode::Textile, hit->color, Shipped()), QStringLiteral("12-0000"));

    // Black is nearest to printer page 1, number 0, which is "01-01:01". The printer finder text
    // gives each channel as 255 minus the rgb value, so black shows as 255-255-255 with a leading
    // space.
    hit = NearestLibraryHit(LibraryMode::Printer, RGBQuad::FromRGB(0, 0, 0), Shipped());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->color.page, 1);
    EXPECT_EQ(hit->color.number, 0);
    EXPECT_EQ(FinderText(LibraryMode::Printer, hit->color, Shipped()), QStringLiteral(" 255-255-255"));

    // Empty libraries and the other modes find nothing.
    const ColourLibraries empty;
    // An empty ColourLibraries gives no hit. User mode gives no hit even with the shipped
    // libraries.
    EXPECT_FALSE(NearestLibraryHit(LibraryMode::Standard, standard.rgb, empty));
    EXPECT_FALSE(NearestLibraryHit(LibraryMode::User, standard.rgb, Shipped()));
}

TEST(LibrarySearch, UserFinderTextNamesTheBase)
{
    // A default CodePage is enough to convert the plain Latin-1 name "Rose".
    const CodePage codePage;
    TUserColorEntry e;
    e.name = "Rose";
    const struct
    {
        int32_t kind;
        uint16_t page;
        uint8_t number;
        RGBQuad rgb;
        const char *text;
    } cases[] = {
        {ColorKind::UserBit, 0, 0, RGBQuad::FromRGB(255, 0, 10), "[Rose]  (Normal) 0 - 255 - 245"},
        {ColorKind::UserBit, 548, 11, RGBQuad::FromRGB(1, 2, 3), "[Rose]  (PrinterColor) 38-1:12"},
        {ColorKind::UserBit | ColorKind::LmStandard, 21, 0, RGBQuad::FromRGB(1, 2, 3),
         "[Rose]  (LM Standard) 0011"},
        {ColorKind::UserBit | ColorKind::LmTextile, 1001, 0, RGBQuad::FromRGB(1, 2, 3),
         "[Rose]  (LM Textile) 12-0000"},
        {ColorKind::UserPantoneNamed, 0, 0, RGBQuad::FromRGB(1, 2, 3), "[Rose]  "},
    };
    // Each row rewrites the same entry. The text is the bracketed name and two spaces, then the
    // base kind in parentheses and the base's value. For a Normal base the value is 255 minus each
    // channel, so 255, 0, 10 becomes "0 - 255 - 245". Printer and LM bases show their library
    // code, and a Pantone-named entry shows the name only.
    for (const auto &c : cases) {
        e.kind = c.kind;
        e.page = c.page;
        e.number = c.number;
        e.rgb = c.rgb;
        EXPECT_EQ(UserFinderText(e, Shipped(), codePage), QString::fromLatin1(c.text));
    }
}

// With 89 blocks the largest scroll position is 84 and the centre is 42, half of 84. The shown
// position is the block minus 2, clamped to 0 through 84: block 40 gives 38, block 1 gives 0 and
// block 88 gives 84. Libraries of 5 blocks or fewer do not scroll, so all three values are 0.
TEST(LibrarySearch, LmViewPositions)
{
    const struct
    {
        int blocks;
        int block;
        int showing;
        int center;
        int max;
    } cases[] = {
        {89, 0, 0, 42, 84}, {89, 1, 0, 42, 84}, {89, 40, 38, 42, 84}, {89, 88, 84, 42, 84},
        {5, 4, 0, 0, 0},    {3, 2, 0, 0, 0},    {0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.blocks << " blocks, block " << c.block);
        EXPECT_EQ(LmPositionShowing(c.block, c.blocks), c.showing);
        EXPECT_EQ(LmCenterPosition(c.blocks), c.center);
        EXPECT_EQ(LmMaxPosition(c.blocks), c.max);
    }
    // The page field shows the block third from the top, or the last block of a short library.
    EXPECT_EQ(LmPageFieldBlock(38, 89), 40);
    // At scroll position 38 the page field shows block 40, which is the position plus 2. A 2-block
    // library shows its last block, 1, and an empty library shows block 0.
    EXPECT_EQ(LmPageFieldBlock(0, 2), 1);
    EXPECT_EQ(LmPageFieldBlock(0, 0), 0);

    // Pages of blocks: the LM libraries only, 0 outside them.
    EXPECT_EQ(LmBlockPage(LibraryMode::Standard, Shipped(), 0), 21);
    // One page per block: Standard blocks 0 to 88 map to pages 21 to 109, and Textile blocks 0 to
    // 135 map to pages 1001 to 1136. Block 136 of Textile, block -1 and the Printer mode all give
    // 0.
    EXPECT_EQ(LmBlockPage(LibraryMode::Standard, Shipped(), 88), 109);
    EXPECT_EQ(LmBlockPage(LibraryMode::Textile, Shipped(), 0), 1001);
    EXPECT_EQ(LmBlockPage(LibraryMode::Textile, Shipped(), 136), 0);
    EXPECT_EQ(LmBlockPage(LibraryMode::Standard, Shipped(), -1), 0);
    EXPECT_EQ(LmBlockPage(LibraryMode::Printer, Shipped(), 0), 0);
}

// Groups are counted from 1 here, while the returned group field counts from 0. Groups 1 to 36 are
// hue groups, 37 is the neutrals and 38 to 73 are light groups, and page numbers run through the
// whole guide.
TEST(GuidePrint, PrinterGuidePageList)
{
    // Hue groups take two pages (sub-pages 0-7 and 8-14), the neutrals and light groups one.
    auto pages = PrinterGuidePages(1, 1);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].firstSubPage, 0);
    EXPECT_EQ(pages[0].subPages, 8);
    EXPECT_EQ(pages[1].firstSubPage, 8);
    EXPECT_EQ(pages[1].subPages, 7);
    EXPECT_EQ(pages[1].number, 2);

    const struct
    {
        int start;
        int groups;
        size_t pages;
        int firstNumber;
    } cases[] = {
        {1, 73, 36 * 2 + 1 + 36, 1}, // the whole guide: 109 pages
        {36, 3, 2 + 1 + 1, 71}, // the last hue group, the neutrals and the first light group
        {37, 1, 1, 73},
        {70, 10, 4, 106}, // stops after the last group
        {73, 1, 1, 109},
        {0, 5, 0, 0},
        {74, 1, 0, 0},
        {5, 0, 0, 0},
    };
    // Worked page numbers: group 36 starts at page 35 × 2 + 1 = 71, the neutrals are page 73, and
    // group 70 starts at 73 + 33 = 106. A start of 0 or 74, or a count of 0 groups, gives an empty
    // list.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << ", " << c.groups << " groups");
        pages = PrinterGuidePages(c.start, c.groups);
        ASSERT_EQ(pages.size(), c.pages);
        if (!pages.empty()) {
            EXPECT_EQ(pages.front().number, c.firstNumber);
            // The last group is the zero-based start plus the count minus one, capped at 72
            // because the list stops after the final light group.
            EXPECT_EQ(pages.back().group, std::min(72, c.start - 1 + c.groups - 1));
        }
    }
}

TEST(GuidePrint, LmPrintRanges)
{
    const struct
    {
        int blocks;
        int start;
        ChipSize size;
        int pageCount;
        int first;
        int perPage;
        int pages;
    } cases[] = {
        {89, 0, ChipSize::Large, 0, 0, 5, 18},
        {89, 7, ChipSize::Large, 0, 5, 5, 17}, // rounded down to a multiple of 5
        {89, 7, ChipSize::Large, 2, 5, 5, 2},
        {89, 88, ChipSize::Large, 5, 85, 5, 1},
        {89, 0, ChipSize::Small, 0, 0, 20, 5},
        {89, 80, ChipSize::Small, 0, 69, 20, 1}, // small chips start at most 20 blocks before the end
        {12, 10, ChipSize::Small, 0, 0, 20, 1},
        {0, 0, ChipSize::Large, 0, 0, 5, 0},
    };
    // Large chips print 5 blocks per page and small chips 20. For large chips the first block is
    // rounded down to a multiple of 5, and pages are the remaining blocks divided by 5, rounded
    // up: 89 blocks give 18 pages, and 84 blocks from block 5 give 17. A nonzero pageCount caps
    // the result: asking for 5 pages from block 85 still gives 1. For small chips the start moves
    // back to at most 20 blocks before the end, so block 80 becomes 89 − 20 = 69, and a 12-block
    // library starts at 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.blocks << " blocks from " << c.start);
        const LmPrintRange r = LmLibraryPrintRange(c.blocks, c.start, c.size, c.pageCount);
        EXPECT_EQ(r.firstBlock, c.first);
        EXPECT_EQ(r.blocksPerPage, c.perPage);
        EXPECT_EQ(r.pages, c.pages);
    }
}

TEST(GuidePrint, LibraryStripsHoldTheBlocks)
{
    // The library gives one strip per block, 89 for Standard and 136 for Textile, starting at the
    // library's first page.
    const std::vector<LibraryStrip> strips = LibraryStrips(Shipped().Standard());
    ASSERT_EQ(strips.size(), 89u);
    EXPECT_EQ(strips[0].page, 21);
    EXPECT_EQ(strips[0].chips[0].texts.value(0), QStringLiteral("0011"));
    EXPECT_EQ(strips[0].chips[0].color, QColor(14, 14, 14));
    const std::vector<LibraryStrip> textile = LibraryStrips(Shipped().Textile());
    ASSERT_EQ(textile.size(), 136u);
    EXPECT_EQ(textile.back().page, 1136);
    // The second chip of the first textile strip carries "13-0000" as its first text.
    EXPECT_EQ(textile[0].chips[1].texts.value(0), QStringLiteral("13-0000"));
}

} // namespace
} // namespace wc
