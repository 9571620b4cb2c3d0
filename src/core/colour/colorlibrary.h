#pragma once

#include "colour/tclrutil.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace wc {

// Entries of the four file colour libraries. `number` is the colour's number within its page: a colour
// record of a library keeps the block's page and the entry's number.
struct TStandardColorEntry
{
    uint8_t number = 0;
    uint8_t reserved = 0;
    uint16_t code = 0;
    uint8_t reserved2 = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const TStandardColorEntry &, const TStandardColorEntry &) = default;
};

struct TTextileColorEntry
{
    uint8_t number = 0;
    uint8_t reserved = 0;
    uint16_t group = 0;
    uint16_t serial = 0;
    uint8_t reserved2 = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const TTextileColorEntry &, const TTextileColorEntry &) = default;
};

struct TPantone1000Entry
{
    uint8_t number = 0;
    uint8_t reserved = 0;
    uint16_t code = 0; // bit 15 set: the colour is named by `name` of (code - 0x8000) bytes
    uint8_t reserved2 = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    std::string name;
    friend bool operator==(const TPantone1000Entry &, const TPantone1000Entry &) = default;
};

struct TPantoneTextileEntry
{
    uint8_t number = 0;
    uint8_t reserved = 0;
    uint16_t group = 0;
    uint16_t serial = 0;
    uint8_t reserved2 = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const TPantoneTextileEntry &, const TPantoneTextileEntry &) = default;
};

// Code texts: LM Standard "0042"; LM Textile and PANTONE textile "19-0305"; PANTONE 1000 the name when
// it has one, else "0042".
std::string EntryCode(const TStandardColorEntry &e);
std::string EntryCode(const TTextileColorEntry &e);
std::string EntryCode(const TPantone1000Entry &e);
std::string EntryCode(const TPantoneTextileEntry &e);

template<class Entry>
struct TColorBlock
{
    uint16_t page = 0;
    std::vector<Entry> entries;
    friend bool operator==(const TColorBlock &, const TColorBlock &) = default;
};

// Library files: "CL", a uint16 version, a uint16 block count, and per block its page, entry count and
// entries. The readers check every count against the data and keep what they read before damage. The
// LM libraries need the signature; the PANTONE libraries also read versions below 300 (6-bit colours
// with skipped extra bytes) and the oldest files without a signature.
void ReadColorLibrary(const QByteArray &bytes, std::vector<TColorBlock<TStandardColorEntry>> *blocks);
void ReadColorLibrary(const QByteArray &bytes, std::vector<TColorBlock<TTextileColorEntry>> *blocks);
void ReadColorLibrary(const QByteArray &bytes, std::vector<TColorBlock<TPantone1000Entry>> *blocks);
void ReadColorLibrary(const QByteArray &bytes, std::vector<TColorBlock<TPantoneTextileEntry>> *blocks);
// The current format: version 100 for the LM libraries, 300 for the PANTONE libraries. False when the
// library has more blocks or entries than the format can count.
bool WriteColorLibrary(const std::vector<TColorBlock<TStandardColorEntry>> &blocks, QByteArray *bytes);
bool WriteColorLibrary(const std::vector<TColorBlock<TTextileColorEntry>> &blocks, QByteArray *bytes);
bool WriteColorLibrary(const std::vector<TColorBlock<TPantone1000Entry>> &blocks, QByteArray *bytes);
bool WriteColorLibrary(const std::vector<TColorBlock<TPantoneTextileEntry>> &blocks, QByteArray *bytes);

// A colour library read from its file: blocks (pages) of entries, with lookups by position, page, code
// text and nearest colour. A library whose file is missing is empty: its searches find nothing and its
// code texts are empty.
template<class Entry>
class TColorLibrary
{
public:
    using Block = TColorBlock<Entry>;

    TColorLibrary() = default;
    // Keeps the path and loads the file when it exists.
    explicit TColorLibrary(const QString &path) : m_path(path) { Reload(); }

    const QString &Path() const { return m_path; }
    // Discards the data and loads the file again.
    void Reload();
    // Writes the whole library in the current format; false when that fails.
    bool Save() const;

    // The entry at (block, entry) and the block's page; nullptr for a position outside the library.
    const Entry *Search(int block, int entry, uint16_t *page = nullptr) const;
    // Index of the first block whose page is at least `page`; 0 when there is none.
    int SearchPage(uint16_t page) const;
    // First entry whose code text equals `code` without regard to case; block -1 when none.
    bool SearchCode(const std::string &code, int *block, int *entry) const;
    static std::string Code(const Entry &e) { return EntryCode(e); }
    // Code text of the entry with `number` in the block with `page`; text unchanged when there is none.
    bool PN2Code(uint16_t page, uint8_t number, std::string *text) const;
    // 0x00RRGGBB of the entry; 0 for a position outside the library.
    uint32_t ToRGB(int block, int entry) const;
    // The nearest colour (blocks in order, entries in order; the first of equal candidates); block -1
    // when the library is empty.
    bool SearchRGB(uint8_t red, uint8_t green, uint8_t blue, int *block, int *entry) const;

    int BlockCount() const { return int(m_blocks.size()); }
    const std::vector<Block> &Blocks() const { return m_blocks; }
    std::vector<Block> &Blocks() { return m_blocks; }
    bool IsEmpty() const { return m_blocks.empty(); }

protected:
    QString m_path;
    std::vector<Block> m_blocks;
};

class TStandardColor : public TColorLibrary<TStandardColorEntry>
{
public:
    using TColorLibrary::TColorLibrary;
    // Appends an entry with code 7 x + y (and the next number of the block); false for a block outside
    // the library or a full block.
    bool Insert(int block, uint8_t red, uint8_t green, uint8_t blue, int x, int y);
};

class TTextileColor : public TColorLibrary<TTextileColorEntry>
{
public:
    using TColorLibrary::TColorLibrary;
    bool Insert(int block, uint8_t red, uint8_t green, uint8_t blue, uint16_t group, uint16_t serial);
};

class TPantone1000 : public TColorLibrary<TPantone1000Entry>
{
public:
    using TColorLibrary::TColorLibrary;
};

class TPantoneTextile : public TColorLibrary<TPantoneTextileEntry>
{
public:
    using TColorLibrary::TColorLibrary;
};

extern template class TColorLibrary<TStandardColorEntry>;
extern template class TColorLibrary<TTextileColorEntry>;
extern template class TColorLibrary<TPantone1000Entry>;
extern template class TColorLibrary<TPantoneTextileEntry>;

} // namespace wc
