/*
 * Tests the colour library files, each a list of blocks that pair a page number with entries
 * holding a number, a code and an RGB colour. Small builders make entries of the four entry types,
 * and StandardBlocks serves as both input and expected result. The tests cover code texts, golden
 * bytes and round trips of the "CL" format, and lookups by position, page, code, colour and page
 * plus number. They also cover insertion, the reading of older PANTONE layouts, and reading
 * truncated, damaged and oversized data without building more entries than the bytes hold.
 */
#include "colour/colorlibrary.h"

#include "shell/binaryio.h"
#include "shell/random.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

TStandardColorEntry Std(uint8_t number, uint16_t code, uint8_t r, uint8_t g, uint8_t b)
{
    TStandardColorEntry e;
    e.number = number;
    e.code = code;
    e.red = r;
    e.green = g;
    e.blue = b;
    return e;
}

// A template, because both the PANTONE textile and the textile entry types have group and serial
// fields.
template<class Entry>
Entry Grp(uint8_t number, uint16_t group, uint16_t serial, uint8_t r, uint8_t g, uint8_t b)
{
    Entry e;
    e.number = number;
    e.group = group;
    e.serial = serial;
    e.red = r;
    e.green = g;
    e.blue = b;
    return e;
}

// A non-empty name sets the code to 0x8000 plus the name's length, which is how the tests mark a
// named entry. An empty name keeps the given code.
TPantone1000Entry Pt(uint8_t number, uint16_t code, const std::string &name, uint8_t r, uint8_t g, uint8_t b)
{
    TPantone1000Entry e;
    e.number = number;
    e.code = name.empty() ? code : uint16_t(0x8000 + name.size());
    e.name = name;
    e.red = r;
    e.green = g;
    e.blue = b;
    return e;
}

// Four blocks, on pages 21, 25, 30 and 40. Block 0 holds two entries of the same colour (10, 20,
// 30) for the tie test, and page 30 is empty.
std::vector<TColorBlock<TStandardColorEntry>> StandardBlocks()
{
    return {
        {21, {Std(0, 42, 10, 20, 30), Std(1, 43, 200, 0, 0), Std(2, 44, 10, 20, 30)}},
        {25, {Std(0, 7, 0, 0, 255)}},
        {30, {}},
        {40, {Std(5, 1234, 255, 255, 255)}},
    };
}

// Numeric codes are padded to four digits (42 → "0042") and longer ones are kept as they are.
// Group codes read as group, a dash and the serial padded to four digits (19, 305 → "19-0305"),
// and a named entry returns its name.
TEST(ColourLibrary, CodeTexts)
{
    EXPECT_EQ(EntryCode(Std(0, 42, 0, 0, 0)), "0042");
    EXPECT_EQ(EntryCode(Std(0, 12345, 0, 0, 0)), "12345");
    EXPECT_EQ(EntryCode(Grp<TPantoneTextileEntry>(0, 19, 305, 0, 0, 0)), "19-0305");
    EXPECT_EQ(EntryCode(Grp<TTextileColorEntry>(0, 1, 0, 0, 0, 0)), "1-0000");
    EXPECT_EQ(EntryCode(Pt(0, 42, "", 0, 0, 0)), "0042");
    EXPECT_EQ(EntryCode(Pt(0, 0, "Warm Grey 3", 0, 0, 0)), "Warm Grey 3");
}

TEST(ColourLibrary, StandardFileGoldenBytesAndRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Standard.lmc"));
    TStandardColor lib(path);
    EXPECT_TRUE(lib.IsEmpty()); // no file yet
    lib.Blocks() = {{21, {Std(3, 42, 1, 2, 3)}}};
    ASSERT_TRUE(lib.Save());
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(path, &bytes));
    // The bytes are "CL", version 100 (0x64), one block on page 21 (0x15) and one entry. The entry
    // is number 3, a zero, code 42 as 2A 00, a zero, then red, green and blue.
    EXPECT_EQ(bytes, QByteArray("CL\x64\x00\x01\x00\x15\x00\x01\x00\x03\x00\x2A\x00\x00\x01\x02\x03", 18));

    lib.Blocks() = StandardBlocks();
    ASSERT_TRUE(lib.Save());
    TStandardColor again(path);
    EXPECT_EQ(again.Blocks(), StandardBlocks());
    again.Blocks().clear();
    // Reload reads the file again and restores the blocks that were cleared in memory.
    again.Reload();
    EXPECT_EQ(again.Blocks(), StandardBlocks());
}

TEST(ColourLibrary, LookupsOfAFileLibrary)
{
    TStandardColor lib;
    lib.Blocks() = StandardBlocks();
    uint16_t page = 0;
    // Search addresses a block and an entry by position and reports the block's page. It returns
    // null for a negative or out-of-range index and for an empty block.
    ASSERT_NE(lib.Search(1, 0, &page), nullptr);
    EXPECT_EQ(page, 25);
    EXPECT_EQ(lib.Search(1, 1, &page), nullptr); // beyond the block
    EXPECT_EQ(lib.Search(4, 0), nullptr);
    EXPECT_EQ(lib.Search(-1, 0), nullptr);
    EXPECT_EQ(lib.Search(2, 0), nullptr); // empty block

    // These values fit the index of the first block whose page is not below the argument, with 0
    // when no block qualifies: 22 gives 1 (page 25) and 41 gives 0.
    EXPECT_EQ(lib.SearchPage(0), 0);
    EXPECT_EQ(lib.SearchPage(22), 1);
    EXPECT_EQ(lib.SearchPage(30), 2);
    EXPECT_EQ(lib.SearchPage(41), 0); // none

    int block = 9, entry = 9;
    // Codes are matched as exact text, so "0044" finds block 0, entry 2 but "44" finds nothing,
    // and a miss sets block to -1.
    EXPECT_TRUE(lib.SearchCode("0044", &block, &entry));
    EXPECT_EQ(block, 0);
    EXPECT_EQ(entry, 2);
    EXPECT_FALSE(lib.SearchCode("44", &block, &entry));
    EXPECT_EQ(block, -1);

    std::string text = "unchanged";
    // PN2Code looks up by page and entry number, not by position. Page 40, number 5 gives "1234",
    // and any miss leaves the text unchanged.
    EXPECT_TRUE(lib.PN2Code(40, 5, &text));
    EXPECT_EQ(text, "1234");
    text = "unchanged";
    EXPECT_FALSE(lib.PN2Code(40, 6, &text));
    EXPECT_FALSE(lib.PN2Code(41, 5, &text));
    EXPECT_EQ(text, "unchanged");

    // Red goes in the high byte, so (200, 0, 0) gives 0xC80000. Positions outside the library give
    // 0.
    EXPECT_EQ(lib.ToRGB(0, 1), 0xC80000u);
    EXPECT_EQ(lib.ToRGB(9, 9), 0u);
}

TEST(ColourLibrary, NearestColourTakesTheFirstOfEqualColours)
{
    TStandardColor lib;
    lib.Blocks() = StandardBlocks();
    int block, entry;
    // Entries 0 and 2 both match (10, 20, 30) exactly, and the earlier one wins. (12, 20, 31) is
    // still nearest to entry 0.
    ASSERT_TRUE(lib.SearchRGB(10, 20, 30, &block, &entry));
    EXPECT_EQ(block, 0);
    EXPECT_EQ(entry, 0);
    ASSERT_TRUE(lib.SearchRGB(12, 20, 31, &block, &entry));
    EXPECT_EQ(entry, 0);
    ASSERT_TRUE(lib.SearchRGB(0, 0, 200, &block, &entry));
    EXPECT_EQ(block, 1);
    ASSERT_TRUE(lib.SearchRGB(250, 250, 250, &block, &entry));
    EXPECT_EQ(block, 3);

    TStandardColor empty;
    // An empty library finds nothing and sets block to -1.
    EXPECT_FALSE(empty.SearchRGB(1, 2, 3, &block, &entry));
    EXPECT_EQ(block, -1);
    EXPECT_FALSE(empty.SearchCode("0042", &block, &entry));
    std::string text;
    EXPECT_FALSE(empty.PN2Code(21, 0, &text));
    EXPECT_TRUE(text.empty());
}

TEST(ColourLibrary, InsertAppendsEntries)
{
    TStandardColor lib;
    lib.Blocks() = {{21, {}}};
    // Insert appends to an existing block, and block index 1 does not exist here.
    EXPECT_TRUE(lib.Insert(0, 1, 2, 3, 4, 5));
    EXPECT_FALSE(lib.Insert(1, 1, 2, 3, 4, 5));
    EXPECT_EQ(lib.Blocks()[0].entries.back().code, 7 * 4 + 5);
    TTextileColor tex;
    tex.Blocks() = {{1001, {}}};
    // For the textile library the last two arguments become group and serial, giving "19-0305".
    EXPECT_TRUE(tex.Insert(0, 1, 2, 3, 19, 305));
    EXPECT_EQ(TTextileColor::Code(tex.Blocks()[0].entries[0]), "19-0305");
}

TEST(ColourLibrary, TextileAndPantoneRoundTrips)
{
    QTemporaryDir dir;
    const std::vector<TColorBlock<TTextileColorEntry>> tex
        = {{1001, {Grp<TTextileColorEntry>(0, 19, 305, 1, 2, 3), Grp<TTextileColorEntry>(1, 11, 1, 4, 5, 6)}}};
    TTextileColor t(dir.filePath(QStringLiteral("Textile.lmc")));
    t.Blocks() = tex;
    ASSERT_TRUE(t.Save());
    // The file is reopened from its saved path, and its blocks must equal what was saved.
    EXPECT_EQ(TTextileColor(t.Path()).Blocks(), tex);

    const std::vector<TColorBlock<TPantone1000Entry>> thousand
        = {{11, {Pt(0, 100, "", 9, 9, 9), Pt(1, 0, "Named One", 1, 2, 3), Pt(2, 0x8000, "", 4, 4, 4)}},
           {12, {Pt(0, 101, "", 8, 8, 8)}}};
    TPantone1000 p(dir.filePath(QStringLiteral("Thousand.ptc")));
    p.Blocks() = thousand;
    ASSERT_TRUE(p.Save());
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(p.Path(), &bytes));
    // 2C 01 read little-endian is 0x012C, which is 300.
    EXPECT_EQ(bytes.mid(2, 2), QByteArray("\x2C\x01", 2)); // version 300
    EXPECT_EQ(TPantone1000(p.Path()).Blocks(), thousand);

    const std::vector<TColorBlock<TPantoneTextileEntry>> ptex
        = {{5, {Grp<TPantoneTextileEntry>(0, 19, 305, 7, 7, 7)}}, {6, {}}};
    TPantoneTextile pt(dir.filePath(QStringLiteral("Textile.ptc")));
    pt.Blocks() = ptex;
    ASSERT_TRUE(pt.Save());
    EXPECT_EQ(TPantoneTextile(pt.Path()).Blocks(), ptex);
    int block, entry;
    // Codes are matched here without regard to case: "named one" finds "Named One".
    EXPECT_TRUE(TPantone1000(p.Path()).SearchCode("named one", &block, &entry));
    EXPECT_EQ(entry, 1);
}

TEST(ColourLibrary, LmLibrariesNeedTheSignature)
{
    QByteArray bytes;
    ASSERT_TRUE(WriteColorLibrary(StandardBlocks(), &bytes));
    // Changing the first signature byte makes both readers return no blocks.
    bytes[0] = 'X';
    std::vector<TColorBlock<TStandardColorEntry>> blocks;
    ReadColorLibrary(bytes, &blocks);
    EXPECT_TRUE(blocks.empty());
    std::vector<TColorBlock<TTextileColorEntry>> tblocks;
    ReadColorLibrary(bytes, &tblocks);
    EXPECT_TRUE(tblocks.empty());
    // Any version is read.
    ASSERT_TRUE(WriteColorLibrary(StandardBlocks(), &bytes));
    // With the version byte changed to 7 the file still reads in full.
    bytes[2] = char(7);
    ReadColorLibrary(bytes, &blocks);
    EXPECT_EQ(blocks, StandardBlocks());
}

// Older PANTONE files: 6-bit colours followed by 20 (version 200) or 12 (other versions) extra bytes.
QByteArray OldPantone1000(uint16_t version)
{
    // One block on page 137 with two entries. The first has code 77 and the 6-bit colour 63, 32,
    // 1. The second is named "Dune" (code 0x8000 + 4), with the name after its extra bytes.
    BinaryWriter out;
    out.Bytes("CL", 2);
    out.I16(int16_t(version));
    out.I16(1); // blocks
    out.I16(137);
    out.I16(2);
    // Version 200 places 20 extra bytes after each colour, and the other versions place 12.
    const int extra = version == 200 ? 20 : 12;
    // number, reserved, code, reserved, r, g, b (6 bits), extra, [name]
    out.U8(4);
    out.U8(0);
    out.I16(77);
    out.U8(0);
    out.U8(63);
    out.U8(32);
    out.U8(1);
    out.Zeros(extra);
    out.U8(5);
    out.U8(0);
    out.I16(int16_t(0x8000 + 4));
    out.U8(0);
    out.U8(0);
    out.U8(0);
    out.U8(63);
    out.Zeros(extra);
    out.Bytes("Dune", 4);
    return out.TakeBuffer();
}

TEST(ColourLibrary, OlderPantone1000Versions)
{
    for (uint16_t version : {100, 200, 250}) {
        std::vector<TColorBlock<TPantone1000Entry>> blocks;
        ReadColorLibrary(OldPantone1000(version), &blocks);
        ASSERT_EQ(blocks.size(), 1u) << version;
        ASSERT_EQ(blocks[0].entries.size(), 2u) << version;
        EXPECT_EQ(blocks[0].page, 137);
        const TPantone1000Entry &a = blocks[0].entries[0];
        EXPECT_EQ(a.number, 4);
        EXPECT_EQ(EntryCode(a), "0077");
        // The colour is widened as v × 4 + v / 16, so 63 → 255, 32 → 130 and 1 → 4.
        EXPECT_EQ(a.red, 255);
        EXPECT_EQ(a.green, 130);
        EXPECT_EQ(a.blue, 4);
        EXPECT_EQ(EntryCode(blocks[0].entries[1]), "Dune");
        EXPECT_EQ(blocks[0].entries[1].blue, 255);
    }
}

TEST(ColourLibrary, OlderPantoneTextileVersions)
{
    for (uint16_t version : {100, 200}) {
        BinaryWriter out;
        out.Bytes("CL", 2);
        out.I16(int16_t(version));
        out.I16(1);
        out.I16(3);
        out.I16(1);
        out.U8(9);
        out.U8(0);
        out.I16(19);
        out.I16(305);
        out.U8(0);
        out.U8(16);
        out.U8(0);
        out.U8(63);
        out.Zeros(version == 200 ? 20 : 12);
        std::vector<TColorBlock<TPantoneTextileEntry>> blocks;
        ReadColorLibrary(out.Buffer(), &blocks);
        ASSERT_EQ(blocks.size(), 1u);
        ASSERT_EQ(blocks[0].entries.size(), 1u);
        EXPECT_EQ(EntryCode(blocks[0].entries[0]), "19-0305");
        // The 6-bit values widen the same way: 16 gives 64 + 1 = 65, and 63 gives 255.
        EXPECT_EQ(blocks[0].entries[0].red, 65);
        EXPECT_EQ(blocks[0].entries[0].blue, 255);
    }
}

// The oldest files start with four zero bytes in place of "CL" and the version. Their colour
// follows the ignored bytes instead of the code.
TEST(ColourLibrary, OldestPantoneFilesWithoutSignature)
{
    BinaryWriter thousand;
    thousand.Zeros(4);
    thousand.I16(1);
    thousand.I16(11);
    thousand.I16(2);
    // number/reserved, code, 12 ignored bytes, reserved + 6-bit r, g, b, optional name
    thousand.U8(1);
    thousand.U8(0);
    thousand.I16(1500);
    thousand.Zeros(12);
    thousand.U8(0);
    thousand.U8(63);
    thousand.U8(63);
    thousand.U8(63);
    thousand.U8(2);
    thousand.U8(0);
    thousand.I16(int16_t(0x8000 + 3));
    thousand.Zeros(12);
    thousand.U8(0);
    thousand.U8(1);
    thousand.U8(2);
    thousand.U8(3);
    thousand.Bytes("Ink", 3);
    std::vector<TColorBlock<TPantone1000Entry>> blocks;
    ReadColorLibrary(thousand.Buffer(), &blocks);
    ASSERT_EQ(blocks.size(), 1u);
    ASSERT_EQ(blocks[0].entries.size(), 2u);
    EXPECT_EQ(EntryCode(blocks[0].entries[0]), "1500");
    EXPECT_EQ(blocks[0].entries[0].red, 255);
    EXPECT_EQ(EntryCode(blocks[0].entries[1]), "Ink");
    // The name "Ink" follows the colour, and a blue of 3 widens to 12.
    EXPECT_EQ(blocks[0].entries[1].blue, 12);

    BinaryWriter textile;
    textile.Zeros(4);
    textile.I16(1);
    textile.I16(1001);
    textile.I16(1);
    // number/reserved, group, serial, 8 ignored bytes, reserved + 6-bit r, g, b
    textile.U8(6);
    textile.U8(0);
    textile.I16(14);
    textile.I16(4102);
    textile.Zeros(8);
    textile.U8(0);
    textile.U8(0);
    textile.U8(63);
    textile.U8(0);
    std::vector<TColorBlock<TPantoneTextileEntry>> tblocks;
    ReadColorLibrary(textile.Buffer(), &tblocks);
    ASSERT_EQ(tblocks.size(), 1u);
    ASSERT_EQ(tblocks[0].entries.size(), 1u);
    EXPECT_EQ(tblocks[0].entries[0].number, 6);
    EXPECT_EQ(EntryCode(tblocks[0].entries[0]), "14-4102");
    EXPECT_EQ(tblocks[0].entries[0].green, 255);
}

// Every prefix of a file must read at least as many entries as any shorter prefix, and the whole
// file must give the expected block count. After that, 500 copies, each with four bytes
// overwritten at random positions using a fixed seed of 11, are read again.
template<class Entry>
void ReadEveryPrefixAndGarbage(const QByteArray &full, size_t wantBlocks)
{
    size_t lastEntries = 0;
    for (int n = 0; n <= full.size(); ++n) {
        std::vector<TColorBlock<Entry>> blocks;
        ReadColorLibrary(full.left(n), &blocks);
        size_t entries = 0;
        for (const auto &b : blocks)
            entries += b.entries.size();
        EXPECT_GE(entries, lastEntries) << n; // a longer prefix never reads less
        lastEntries = entries;
        if (n == full.size()) {
            EXPECT_EQ(blocks.size(), wantBlocks);
        }
    }
    Random random(11);
    for (int round = 0; round < 500; ++round) {
        QByteArray garbage = full;
        for (int k = 0; k < 4; ++k)
            garbage[random.Below(int(garbage.size()))] = char(random.Below(256));
        std::vector<TColorBlock<Entry>> blocks;
        ReadColorLibrary(garbage, &blocks);
        size_t entries = 0;
        for (const auto &b : blocks)
            entries += b.entries.size();
        // A standard entry takes 8 bytes, so a damaged count must never produce more entries than
        // one per 8 bytes of input.
        EXPECT_LE(entries, size_t(garbage.size()) / 8);
    }
}

TEST(ColourLibrary, TruncatedAndGarbageFiles)
{
    QByteArray bytes;
    ASSERT_TRUE(WriteColorLibrary(StandardBlocks(), &bytes));
    ReadEveryPrefixAndGarbage<TStandardColorEntry>(bytes, StandardBlocks().size());
    ReadEveryPrefixAndGarbage<TPantone1000Entry>(OldPantone1000(200), 1);

    // A named entry makes the prefix checks also cover a name cut off partway.
    std::vector<TColorBlock<TPantone1000Entry>> named = {{1, {Pt(0, 0, "A long name", 1, 2, 3)}}};
    ASSERT_TRUE(WriteColorLibrary(named, &bytes));
    ReadEveryPrefixAndGarbage<TPantone1000Entry>(bytes, 1);

    // Counts that the data cannot hold allocate nothing.
    const QByteArray huge("CL\x64\x00\xFF\xFF\x01\x00\xFF\xFF", 10);
    // The block count and the entry count are both FF FF, with no entry data behind them, and the
    // textile reader must return no blocks.
    std::vector<TColorBlock<TTextileColorEntry>> blocks;
    ReadColorLibrary(huge, &blocks);
    EXPECT_TRUE(blocks.empty());
}

// A missing file gives an empty library whose lookups fail, with block set to -1. A library built
// without a path cannot be saved.
TEST(ColourLibrary, MissingFileGivesAnEmptyLibrary)
{
    QTemporaryDir dir;
    TPantoneTextile lib(dir.filePath(QStringLiteral("none.ptc")));
    EXPECT_TRUE(lib.IsEmpty());
    int block, entry;
    EXPECT_FALSE(lib.SearchRGB(1, 2, 3, &block, &entry));
    EXPECT_EQ(block, -1);
    TStandardColor unnamed;
    EXPECT_FALSE(unnamed.Save());
}

TEST(ColourLibrary, CountsBeyondTheFormatAreNotWritten)
{
    std::vector<TColorBlock<TStandardColorEntry>> blocks(1);
    // 0x10000 entries are one more than a two-byte count can hold, so writing must fail.
    blocks[0].entries.resize(0x10000);
    QByteArray bytes;
    EXPECT_FALSE(WriteColorLibrary(blocks, &bytes));
}

} // namespace
} // namespace wc
