/*
 * Reads and writes the four colour library file layouts and implements the lookups of
 * TColorLibrary. Each ReadColorLibrary overload checks the "CL" signature, skips the header and
 * passes a per-entry reader lambda to ReadBlocks, which walks the shared block list and keeps what
 * it read before any damage. The PANTONE overloads also accept versions below 300, with 6-bit
 * colours and extra bytes, and the oldest files without a signature. Writing goes the other way
 * through WriteLibrary, which refuses counts above 65535 before emitting the header, blocks and
 * entries. Reload and Save connect these to the file at m_path, and every search walks m_blocks in
 * block order, then entry order.
 */
#include "colour/colorlibrary.h"

#include "shell/binaryio.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace wc {

namespace {

// Written into LM library files; their readers skip the version without checking it.
constexpr uint16_t kLmVersion = 100;
// PANTONE files with a version below this are read in the old layout and are always written back
// at this version.
constexpr uint16_t kPantoneVersion = 300;
// Largest value the uint16 block and entry counts can hold.
constexpr int kMaxCount = 0xFFFF;

// Clamps to 63, then multiplies by 4 and refills the low two bits from the top bits so 0..63 spans
// 0..255: 63 gives 252 + 3 = 255, 32 gives 128 + 2 = 130, and 0 stays 0.
uint8_t Expand6Bit(uint8_t v)
{
    v = std::min<uint8_t>(v, 63);
    return uint8_t(v * 4 + v / 16);
}

// Zero-padded to at least four digits: 42 gives "0042", while 12345 keeps all five digits.
std::string Padded4(unsigned value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04u", value);
    return buffer;
}

// Group unpadded, serial padded to four digits: 19 and 305 give "19-0305".
std::string GroupSerial(unsigned group, unsigned serial)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%u-%04u", group, serial);
    return buffer;
}

// Folds only ASCII a to z, so SearchCode compares without regard to case and every other byte is
// left unchanged.
std::string UpperAscii(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

bool HasSignature(const QByteArray &bytes)
{
    // Only the two signature bytes are checked; the version is read later by the caller.
    return bytes.size() >= 2 && bytes[0] == 'C' && bytes[1] == 'L';
}

// The block list shared by every layout: uint16 block count, then per block uint16 page, uint16 entry
// count and the entries. minEntrySize is the least an entry can take, so a count the data cannot hold
// is refused before anything is allocated. Blocks and entries read before damage are kept.
template<class Entry, class ReadEntry>
void ReadBlocks(BinaryReader &in, int minEntrySize, ReadEntry readEntry, std::vector<TColorBlock<Entry>> *blocks)
{
    const uint16_t blockCount = in.U16();
    // Each block needs at least its four header bytes, so a block count the remaining data cannot
    // hold is refused before reserve allocates.
    if (!in.CheckCount(blockCount, 4))
        return;
    blocks->reserve(blockCount);
    for (int b = 0; b < blockCount; ++b) {
        TColorBlock<Entry> block;
        block.page = in.U16();
        const uint16_t entryCount = in.U16();
        // A block whose header was cut short is dropped rather than appended with a count of zero.
        if (in.Failed())
            return;
        // A count the data cannot hold leaves the block with no entries, but the block is still
        // appended below.
        const bool countFits = in.CheckCount(entryCount, minEntrySize);
        if (countFits)
            block.entries.reserve(entryCount);
        for (int i = 0; countFits && i < entryCount; ++i) {
            Entry e;
            // The entry that failed is not kept; the block keeps the entries read before it.
            if (!readEntry(in, e))
                break;
            block.entries.push_back(std::move(e));
        }
        blocks->push_back(std::move(block));
        // Stops at the first failure so that no later block is read from a misaligned position.
        if (in.Failed())
            return;
    }
}

// number, reserved, code, reserved, red, green, blue (8 bytes).
template<class Entry>
void ReadCodeEntry(BinaryReader &in, Entry &e, bool sixBit)
{
    e.number = in.U8();
    e.reserved = in.U8();
    e.code = in.U16();
    e.reserved2 = in.U8();
    e.red = in.U8();
    e.green = in.U8();
    e.blue = in.U8();
    // Old PANTONE versions store each component as 6 bits.
    if (sixBit) {
        e.red = Expand6Bit(e.red);
        e.green = Expand6Bit(e.green);
        e.blue = Expand6Bit(e.blue);
    }
}

// number, reserved, group, serial, reserved, red, green, blue (10 bytes).
template<class Entry>
void ReadGroupEntry(BinaryReader &in, Entry &e, bool sixBit)
{
    e.number = in.U8();
    e.reserved = in.U8();
    e.group = in.U16();
    e.serial = in.U16();
    e.reserved2 = in.U8();
    e.red = in.U8();
    e.green = in.U8();
    e.blue = in.U8();
    if (sixBit) {
        e.red = Expand6Bit(e.red);
        e.green = Expand6Bit(e.green);
        e.blue = Expand6Bit(e.blue);
    }
}

void ReadPantoneName(BinaryReader &in, TPantone1000Entry &e)
{
    // With bit 15 clear the code is a plain number and no name bytes follow.
    if (!(e.code & 0x8000))
        return;
    // The low 15 bits are the name length: code 0x8005 means five name bytes follow.
    const int length = e.code - 0x8000;
    if (!in.CheckCount(length, 1))
        return;
    const QByteArray bytes = in.ByteArray(length);
    e.name.assign(bytes.constData(), size_t(bytes.size()));
}

// Extra bytes after each entry's colour in PANTONE files below version 300.
int OldExtraBytes(uint16_t version)
{
    // Version 200 has 20 extra bytes per entry; every other version below 300 has 12.
    return version == 200 ? 20 : 12;
}

template<class Entry>
void WriteHeader(BinaryWriter &out, uint16_t version, const std::vector<TColorBlock<Entry>> &blocks)
{
    out.Bytes("CL", 2);
    out.I16(static_cast<int16_t>(version));
    // The double cast keeps the low 16 bits; CountsFit has already made sure the size fits.
    out.I16(static_cast<int16_t>(static_cast<uint16_t>(blocks.size())));
}

template<class Entry>
bool CountsFit(const std::vector<TColorBlock<Entry>> &blocks)
{
    // Checked before anything is written, so an oversized library produces no partial buffer.
    if (blocks.size() > size_t(kMaxCount))
        return false;
    for (const auto &b : blocks)
        if (b.entries.size() > size_t(kMaxCount))
            return false;
    return true;
}

template<class Entry>
void WriteCodeEntry(BinaryWriter &out, const Entry &e, uint16_t code)
{
    out.U8(e.number);
    out.U8(e.reserved);
    out.I16(static_cast<int16_t>(code));
    out.U8(e.reserved2);
    out.U8(e.red);
    out.U8(e.green);
    out.U8(e.blue);
}

template<class Entry>
void WriteGroupEntry(BinaryWriter &out, const Entry &e)
{
    out.U8(e.number);
    out.U8(e.reserved);
    out.I16(static_cast<int16_t>(e.group));
    out.I16(static_cast<int16_t>(e.serial));
    out.U8(e.reserved2);
    out.U8(e.red);
    out.U8(e.green);
    out.U8(e.blue);
}

template<class Entry, class WriteEntry>
bool WriteLibrary(const std::vector<TColorBlock<Entry>> &blocks, uint16_t version, WriteEntry writeEntry,
                  QByteArray *bytes)
{
    if (!CountsFit(blocks))
        return false;
    BinaryWriter out;
    WriteHeader(out, version, blocks);
    for (const auto &block : blocks) {
        out.I16(static_cast<int16_t>(block.page));
        // The entry count is written before its entries, matching what ReadBlocks expects.
        out.I16(static_cast<int16_t>(static_cast<uint16_t>(block.entries.size())));
        for (const Entry &e : block.entries)
            writeEntry(out, e);
    }
    *bytes = out.TakeBuffer();
    return true;
}

} // namespace

std::string EntryCode(const TStandardColorEntry &e)
{
    return Padded4(e.code);
}

std::string EntryCode(const TTextileColorEntry &e)
{
    return GroupSerial(e.group, e.serial);
}

std::string EntryCode(const TPantone1000Entry &e)
{
    // A named colour's code text is its name; the numeric part of the code is only its length.
    if (e.code & 0x8000)
        return e.name;
    return Padded4(e.code);
}

std::string EntryCode(const TPantoneTextileEntry &e)
{
    return GroupSerial(e.group, e.serial);
}

void ReadColorLibrary(const QByteArray &bytes, std::vector<TColorBlock<TStandardColorEntry>> *blocks)
{
    blocks->clear();
    if (!HasSignature(bytes))
        return;
    BinaryReader in(bytes);
    // Skips "CL" and the version; the LM readers accept any version.
    in.Skip(4);
    ReadBlocks<TStandardColorEntry>(
        in, 8,
        [](BinaryReader &r, TStandardColorEntry &e) {
            ReadCodeEntry(r, e, false);
            return r.Ok();
        },
        blocks);
}

void ReadColorLibrary(const QByteArray &bytes, std::vector<TColorBlock<TTextileColorEntry>> *blocks)
{
    blocks->clear();
    if (!HasSignature(bytes))
        return;
    BinaryReader in(bytes);
    in.Skip(4);
    ReadBlocks<TTextileColorEntry>(
        in, 10,
        [](BinaryReader &r, TTextileColorEntry &e) {
            ReadGroupEntry(r, e, false);
            return r.Ok();
        },
        blocks);
}

void ReadColorLibrary(const QByteArray &bytes, std::vector<TColorBlock<TPantone1000Entry>> *blocks)
{
    blocks->clear();
    BinaryReader in(bytes);
    // Without a signature the oldest layout is assumed; its least entry size is 2 + 2 + 12 + 4 =
    // 20 bytes, before any name.
    if (!HasSignature(bytes)) {
        // The oldest layout: 4 ignored bytes, then number/reserved, code, 12 ignored bytes, 4 bytes of
        // 6-bit colour (reserved, red, green, blue) and the optional name.
        in.Skip(4);
        ReadBlocks<TPantone1000Entry>(
            in, 20,
            [](BinaryReader &r, TPantone1000Entry &e) {
                e.number = r.U8();
                e.reserved = r.U8();
                e.code = r.U16();
                r.Skip(12);
                e.reserved2 = r.U8();
                // Colours of the oldest layout are always 6-bit.
                e.red = Expand6Bit(r.U8());
                e.green = Expand6Bit(r.U8());
                e.blue = Expand6Bit(r.U8());
                ReadPantoneName(r, e);
                return r.Ok();
            },
            blocks);
        return;
    }
    // Skips "CL" to reach the version.
    in.Skip(2);
    const uint16_t version = in.U16();
    const bool old = version < kPantoneVersion;
    // Version 200 gives 8 + 20 = 28 bytes as the least entry size, version 100 gives 20, and
    // version 300 or above gives 8.
    const int extra = old ? OldExtraBytes(version) : 0;
    ReadBlocks<TPantone1000Entry>(
        in, 8 + extra,
        [old, extra](BinaryReader &r, TPantone1000Entry &e) {
            ReadCodeEntry(r, e, old);
            // The extra bytes come after the colour and before the name, so the name is read only
            // after skipping them.
            r.Skip(extra);
            ReadPantoneName(r, e);
            return r.Ok();
        },
        blocks);
}

void ReadColorLibrary(const QByteArray &bytes, std::vector<TColorBlock<TPantoneTextileEntry>> *blocks)
{
    blocks->clear();
    BinaryReader in(bytes);
    if (!HasSignature(bytes)) {
        // The oldest layout: 4 ignored bytes, then number/reserved, group, serial, 8 ignored bytes and
        // 4 bytes of 6-bit colour (reserved, red, green, blue).
        in.Skip(4);
        // 2 + 2 + 2 + 8 + 4 bytes per entry in the oldest textile layout.
        ReadBlocks<TPantoneTextileEntry>(
            in, 18,
            [](BinaryReader &r, TPantoneTextileEntry &e) {
                e.number = r.U8();
                e.reserved = r.U8();
                e.group = r.U16();
                e.serial = r.U16();
                r.Skip(8);
                e.reserved2 = r.U8();
                e.red = Expand6Bit(r.U8());
                e.green = Expand6Bit(r.U8());
                e.blue = Expand6Bit(r.U8());
                return r.Ok();
            },
            blocks);
        return;
    }
    in.Skip(2);
    const uint16_t version = in.U16();
    const bool old = version < kPantoneVersion;
    const int extra = old ? OldExtraBytes(version) : 0;
    ReadBlocks<TPantoneTextileEntry>(
        in, 10 + extra,
        [old, extra](BinaryReader &r, TPantoneTextileEntry &e) {
            // Old versions store 6-bit colours; the extra bytes after the colour are skipped.
            ReadGroupEntry(r, e, old);
            r.Skip(extra);
            return r.Ok();
        },
        blocks);
}

bool WriteColorLibrary(const std::vector<TColorBlock<TStandardColorEntry>> &blocks, QByteArray *bytes)
{
    return WriteLibrary(
        blocks, kLmVersion, [](BinaryWriter &out, const TStandardColorEntry &e) { WriteCodeEntry(out, e, e.code); },
        bytes);
}

bool WriteColorLibrary(const std::vector<TColorBlock<TTextileColorEntry>> &blocks, QByteArray *bytes)
{
    return WriteLibrary(
        blocks, kLmVersion, [](BinaryWriter &out, const TTextileColorEntry &e) { WriteGroupEntry(out, e); }, bytes);
}

bool WriteColorLibrary(const std::vector<TColorBlock<TPantone1000Entry>> &blocks, QByteArray *bytes)
{
    return WriteLibrary(
        blocks, kPantoneVersion,
        [](BinaryWriter &out, const TPantone1000Entry &e) {
            // Only entries with bit 15 set carry a name; others are written as a plain 8-byte
            // entry.
            if (!(e.code & 0x8000)) {
                WriteCodeEntry(out, e, e.code);
                return;
            }
            // The code of a named colour is the length of its name.
            const size_t length = std::min<size_t>(e.name.size(), 0x7FFF);
            // The length is capped at 0x7FFF so that 0x8000 + length fits in 16 bits; a longer
            // name is cut, and the code written matches the bytes that follow.
            WriteCodeEntry(out, e, uint16_t(0x8000 + length));
            out.Bytes(e.name.data(), int64_t(length));
        },
        bytes);
}

bool WriteColorLibrary(const std::vector<TColorBlock<TPantoneTextileEntry>> &blocks, QByteArray *bytes)
{
    return WriteLibrary(
        blocks, kPantoneVersion, [](BinaryWriter &out, const TPantoneTextileEntry &e) { WriteGroupEntry(out, e); },
        bytes);
}

template<class Entry>
void TColorLibrary<Entry>::Reload()
{
    m_blocks.clear();
    // A missing path or file leaves the library empty without any error.
    if (m_path.isEmpty() || !QFileInfo(m_path).isFile())
        return;
    QByteArray bytes;
    if (!ReadWholeFile(m_path, &bytes))
        return;
    ReadColorLibrary(bytes, &m_blocks);
}

template<class Entry>
bool TColorLibrary<Entry>::Save() const
{
    if (m_path.isEmpty())
        return false;
    QByteArray bytes;
    // The whole buffer is built before the file is touched, so a count overflow leaves the file as
    // it was.
    if (!WriteColorLibrary(m_blocks, &bytes))
        return false;
    return WriteFileAtomically(m_path, bytes);
}

template<class Entry>
const Entry *TColorLibrary<Entry>::Search(int block, int entry, uint16_t *page) const
{
    if (block < 0 || block >= BlockCount())
        return nullptr;
    const Block &b = m_blocks[size_t(block)];
    // The page is set for a valid block even when the entry index is out of range and nullptr is
    // returned.
    if (page)
        *page = b.page;
    if (entry < 0 || entry >= int(b.entries.size()))
        return nullptr;
    return &b.entries[size_t(entry)];
}

template<class Entry>
int TColorLibrary<Entry>::SearchPage(uint16_t page) const
{
    for (int i = 0; i < BlockCount(); ++i)
        if (m_blocks[size_t(i)].page >= page)
            return i;
    return 0;
}

template<class Entry>
bool TColorLibrary<Entry>::SearchCode(const std::string &code, int *block, int *entry) const
{
    // The wanted text is folded once, while each entry's code text is rebuilt and folded at every
    // comparison.
    const std::string wanted = UpperAscii(code);
    for (int b = 0; b < BlockCount(); ++b) {
        const auto &entries = m_blocks[size_t(b)].entries;
        for (int i = 0; i < int(entries.size()); ++i) {
            if (UpperAscii(Code(entries[size_t(i)])) == wanted) {
                *block = b;
                *entry = i;
                return true;
            }
        }
    }
    *block = -1;
    *entry = -1;
    return false;
}

template<class Entry>
bool TColorLibrary<Entry>::PN2Code(uint16_t page, uint8_t number, std::string *text) const
{
    // Takes the first block with that page and, within it, the first entry with that number; *text
    // is written only on a match.
    for (const Block &b : m_blocks) {
        if (b.page != page)
            continue;
        for (const Entry &e : b.entries) {
            if (e.number == number) {
                *text = Code(e);
                return true;
            }
        }
    }
    return false;
}

template<class Entry>
uint32_t TColorLibrary<Entry>::ToRGB(int block, int entry) const
{
    const Entry *e = Search(block, entry);
    if (!e)
        return 0;
    // Note the order 0x00RRGGBB, the reverse of the 0x00BBGGRR screen colour.
    return (uint32_t(e->red) << 16) | (uint32_t(e->green) << 8) | e->blue;
}

template<class Entry>
bool TColorLibrary<Entry>::SearchRGB(uint8_t red, uint8_t green, uint8_t blue, int *block, int *entry) const
{
    TSearchColor search(red, green, blue);
    *block = -1;
    *entry = -1;
    for (int b = 0; b < BlockCount(); ++b) {
        const auto &entries = m_blocks[size_t(b)].entries;
        for (int i = 0; i < int(entries.size()); ++i) {
            const Entry &e = entries[size_t(i)];
            const int result = search.Search(e.red, e.green, e.blue);
            // A result of 0 skips the entry; any other result records it as the best so far, and a
            // result of 2 ends the search at once.
            if (result == 0)
                continue;
            *block = b;
            *entry = i;
            if (result == 2)
                return true;
        }
    }
    // True when any entry was recorded, including one taken from a non-final result.
    return *block >= 0;
}

bool TStandardColor::Insert(int block, uint8_t red, uint8_t green, uint8_t blue, int x, int y)
{
    if (block < 0 || block >= BlockCount())
        return false;
    auto &entries = m_blocks[size_t(block)].entries;
    // Entry numbers are a byte, so a block holds at most 256 entries (numbers 0 to 255); the 257th
    // insert is refused.
    if (entries.size() > 255)
        return false;
    TStandardColorEntry e;
    e.number = uint8_t(entries.size());
    // For example x 2 and y 3 give code 17; the result is cut to 16 bits.
    e.code = uint16_t(7 * x + y);
    e.red = red;
    e.green = green;
    e.blue = blue;
    entries.push_back(e);
    return true;
}

bool TTextileColor::Insert(int block, uint8_t red, uint8_t green, uint8_t blue, uint16_t group, uint16_t serial)
{
    if (block < 0 || block >= BlockCount())
        return false;
    auto &entries = m_blocks[size_t(block)].entries;
    if (entries.size() > 255)
        return false;
    TTextileColorEntry e;
    // The new number is the block's size before the append, so it follows the last entry only
    // while no entry has been removed.
    e.number = uint8_t(entries.size());
    e.group = group;
    e.serial = serial;
    e.red = red;
    e.green = green;
    e.blue = blue;
    entries.push_back(e);
    return true;
}

// Explicit instantiations that match the extern declarations, so the member definitions in this
// file are compiled once for all four entry types.
template class TColorLibrary<TStandardColorEntry>;
template class TColorLibrary<TTextileColorEntry>;
template class TColorLibrary<TPantone1000Entry>;
template class TColorLibrary<TPantoneTextileEntry>;

} // namespace wc
