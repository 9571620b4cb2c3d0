#pragma once

#include "colour/tclrutil.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wc {

class BinaryReader;
class BinaryWriter;

// Colour kinds (the low five bits of the kind word).
namespace ColorKind {
inline constexpr uint16_t Normal = 0; // plain colour when page is 0, else a printer colour
inline constexpr uint16_t Pantone1000 = 1; // older data; becomes LmStandard when read
inline constexpr uint16_t PantoneTextile = 2; // older data; becomes LmTextile when read
inline constexpr uint16_t LmStandard = 3;
inline constexpr uint16_t LmTextile = 4;
inline constexpr uint16_t PantoneColor = 5; // PANTONE colour given by page and number
inline constexpr uint16_t PantoneNamed = 6; // named PANTONE book colour carrying its code text
inline constexpr uint16_t UserBit = 0x10; // user colour based on the kind in the low four bits
inline constexpr uint16_t ProtectBit = 0x80;
inline constexpr uint16_t UserPantoneNamed = UserBit | PantoneNamed; // 22
} // namespace ColorKind

enum TColorMode { TCM_RGB = 0, TCM_CMY = 1, TCM_HLS = 2, TCM_LAB = 3, TCM_NAME = 4 };

// Tag types and numbers of the additional colour data that user colour libraries attach to a colour.
enum TUCLTagType : uint8_t {
    TAG_NULL_TYPE = 0,
    TAG_BYTE_TYPE = 1,
    TAG_CHAR_TYPE = 2,
    TAG_SHORT_TYPE = 3,
    TAG_INT_TYPE = 4,
    TAG_FLOAT_TYPE = 5,
    TAG_MAX_TYPE = 50,
};

enum TUCLTagNum : uint8_t {
    TAG_DEFAULT = 0,
    TAG_IS_MODIFYABLE = 1,
    TAG_PANTONE_BOOK_ORDER = 20,
    TAG_PANTONE_COLOR = 21,
    TAG_PANTONE_COLOR_NAME = 22,
    TAG_PANTONE_PEARL_COLOR_WARNING_MSG = 23,
    TAG_BOOK_NAME = 40,
    TAG_MAX = 50,
};

// An ordered list of tagged data blocks.
class TAdditionalColorData
{
public:
    struct Tag
    {
        uint8_t number = 0;
        uint8_t type = TAG_NULL_TYPE;
        int32_t count = 0;
        std::vector<uint8_t> data; // count x element size bytes
    };

    // Element size of a tag type; -1 for a type that cannot be stored.
    static int HowManyBytesOccupy(uint8_t type);

    // Appends a tag with a copy of count x element size bytes. Refused (false) for an unknown type or a
    // negative count.
    bool AddTag(uint8_t number, uint8_t type, int32_t count, const void *data);
    // The first tag with that number, or none.
    const Tag *GetTag(uint8_t number) const;
    const std::vector<uint8_t> *GetData(uint8_t number) const;
    // Type of the first tag with that number; 0 when there is none.
    uint8_t GetType(uint8_t number) const;
    void Reset() { m_tags.clear(); }

    const std::vector<Tag> &Tags() const { return m_tags; }
    bool IsEmpty() const { return m_tags.empty(); }

private:
    std::vector<Tag> m_tags;
};

// Palette entry of the oldest palette files (8 bytes).
struct TTexColor
{
    uint8_t kind = 0; // 0, 1, 2; anything above 2 is a plain colour
    uint8_t red = 0; // 6 bits each (0 to 63)
    uint8_t green = 0;
    uint8_t blue = 0;
    uint16_t page = 0;
    uint16_t number = 0; // only the low byte is used

    static constexpr int kFileSize = 8;
};

// A colour together with where it came from: a plain colour, a printer colour, a library colour, a
// named PANTONE book colour, or a user colour wrapping any of these with two names. The texts are bytes
// as stored in files; which of them are present follows from the kind word.
class TColorData
{
public:
    uint16_t kind = 0;
    uint16_t page = 0;
    uint8_t number = 0;
    RGBQuad rgb;
    std::string userName1; // user colours only
    std::string userName2; // user colours only; shown as the user colour's code
    std::string pantoneCode; // kind words 6 and 22 only
    std::string pantoneName; // kind words 6 and 22 only; kept in memory, never stored

    int GetKind() const { return kind & 0x1F; }
    // Sets the kind, keeping bits 5 to 7 of the kind word.
    void SetKind(int newKind) { kind = uint16_t((kind & 0xE0) | (newKind & 0x1F)); }
    bool GetProtect() const { return (kind & ColorKind::ProtectBit) != 0; }
    void SetProtect(bool on) { kind = on ? uint16_t(kind | ColorKind::ProtectBit) : uint16_t(kind & ~0x80u); }
    bool IsUserColor() const { return (kind & ColorKind::UserBit) != 0; }
    // The kind word says the record carries the PANTONE code text.
    bool HasPantoneTexts() const { return kind == ColorKind::PantoneNamed || kind == ColorKind::UserPantoneNamed; }
    bool IsPlain() const { return kind == ColorKind::Normal && page == 0; }

    // Screen colour 0x00BBGGRR.
    TColor GetColor() const { return RGB2TColor(rgb.red, rgb.green, rgb.blue); }

    // Equal kind word, page, number and colour, and equal texts where the kind word says they exist.
    bool Compare(const TColorData &other) const;
    // Takes kind word, page, number, colour and the texts that the kind word says are present.
    void Copy(const TColorData &source);
    // Frees the user and PANTONE texts.
    void DeleteUserColor();

    void SetNormal(uint8_t red, uint8_t green, uint8_t blue);
    void SetPrinterColor(uint16_t page, uint8_t number, uint8_t red, uint8_t green, uint8_t blue);
    void SetPantone1000(uint16_t page, uint8_t number, uint8_t red, uint8_t green, uint8_t blue);
    void SetPantoneTextile(uint16_t page, uint8_t number, uint8_t red, uint8_t green, uint8_t blue);
    void SetLmStandardColor(uint16_t page, uint8_t number, uint8_t red, uint8_t green, uint8_t blue);
    void SetLmTextileColor(uint16_t page, uint8_t number, uint8_t red, uint8_t green, uint8_t blue);
    void SetPantoneColor(uint16_t page, uint8_t number, uint8_t red, uint8_t green, uint8_t blue);
    // A user colour based on baseKind (bit 4 is added); the PANTONE texts are taken when code is given.
    void SetUserColor(uint16_t baseKind, uint16_t page, uint8_t number, uint8_t red, uint8_t green, uint8_t blue,
                      const std::string &name1, const std::string &name2,
                      const std::optional<std::string> &code = std::nullopt,
                      const std::optional<std::string> &name = std::nullopt);
    // A copy of source marked as a user colour.
    void SetUserColor(const TColorData &source);
    // A copy of source made a named PANTONE colour (kind 6) with the given texts, when given.
    void SetPantoneColor2(const TColorData &source, const std::optional<std::string> &code,
                          const std::optional<std::string> &name);
    void SetTexColor(const TTexColor &entry);

    // Turns the older PANTONE kinds into the LM libraries' kinds and pages.
    void PantoneToLmColor();

    // One record at the reader's position: the full form, or the 10-byte short form of old palette
    // files. When `additional` is given, an additional data block that follows is read into it. False
    // when the data end early or are damaged; the record keeps what was read.
    bool LoadFromFile(BinaryReader &in, bool fullForm, TAdditionalColorData *additional = nullptr);
    // The full form; the additional data block follows when additional is given and holds a tag. Texts
    // longer than 65535 bytes are cut.
    void SaveToFile(BinaryWriter &out, const TAdditionalColorData *additional = nullptr) const;
    // The short form of palette files of version 100 and below.
    void SaveShortForm(BinaryWriter &out) const;
    // Steps over count records and their additional data blocks.
    static bool PassColorsFromFile(BinaryReader &in, bool fullForm, int count);

    // The additional data block: when the byte at the position is not "2" nothing is read (the reader is
    // left where it was) and the holder stays empty.
    static bool LoadAdditionalColorData(BinaryReader &in, TAdditionalColorData &additional);
    static void SaveAdditionalColorData(BinaryWriter &out, const TAdditionalColorData &additional);
    static bool PassAdditionalColorData(BinaryReader &in);

    // Size of the short form in bytes.
    static constexpr int kShortFormSize = 10;

private:
    void SetPlainFields(uint16_t kindWord, uint16_t page, uint8_t number, uint8_t red, uint8_t green, uint8_t blue);
};

} // namespace wc
