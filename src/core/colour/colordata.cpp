/*
 * Handles colour records and their two binary forms. A TColorData keeps a kind word, page, number
 * and RGB, plus user names when the kind has the user bit and a Pantone code and name when
 * HasPantoneTexts holds. Every setter goes through SetPlainFields, which clears all texts first,
 * so texts of an earlier kind never survive. The full form writes the texts the kind calls for and
 * an optional block of typed tags (TAdditionalColorData), opened by a mark byte. The short form is
 * a fixed 10 bytes. Loading and TTexColor import both end with PantoneToLmColor, which moves the
 * two older Pantone kinds to their LM kinds.
 */
#include "colour/colordata.h"

#include "shell/binaryio.h"

#include <algorithm>

namespace wc {

namespace {

// The additional block is optional: when the byte at the reader's position is not this mark, there
// is no block.
constexpr uint8_t kAdditionalBlockMark = '2';

// A text of a record in a file: uint16 length and the bytes, no terminator.
void WriteShortText(BinaryWriter &out, const std::string &text)
{
    // Texts longer than 65535 bytes are cut on writing. The length goes out as the bit pattern of
    // a uint16 through I16.
    const size_t length = std::min<size_t>(text.size(), 0xFFFF);
    out.I16(static_cast<int16_t>(static_cast<uint16_t>(length)));
    out.Bytes(text.data(), static_cast<int64_t>(length));
}

std::string ReadShortText(BinaryReader &in)
{
    const uint16_t length = in.U16();
    // A length that CheckCount rejects yields an empty text.
    if (!in.CheckCount(length, 1))
        return {};
    const QByteArray bytes = in.ByteArray(length);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

uint8_t Expand6Bit(uint8_t v)
{
    // Spreads a 6-bit channel over 0..255: 0 gives 0, 32 gives 130 and 63 gives 255. Larger inputs
    // are first capped at 63.
    v = std::min<uint8_t>(v, 63);
    return uint8_t(v * 4 + v / 16);
}

} // namespace

// Gives the byte size of one element of a tag type. The −1 for an unknown type makes AddTag and
// the block reader reject the tag.
int TAdditionalColorData::HowManyBytesOccupy(uint8_t type)
{
    switch (type) {
    case TAG_BYTE_TYPE:
    case TAG_CHAR_TYPE:
        return 1;
    case TAG_SHORT_TYPE:
        return 2;
    case TAG_INT_TYPE:
    case TAG_FLOAT_TYPE:
        return 4;
    default:
        return -1;
    }
}

bool TAdditionalColorData::AddTag(uint8_t number, uint8_t type, int32_t count, const void *data)
{
    const int size = HowManyBytesOccupy(type);
    // An empty tag may have null data. Tags are appended without a check for an existing number,
    // and GetTag finds the first tag of a number.
    if (size < 0 || count < 0 || (count > 0 && !data))
        return false;
    Tag tag;
    tag.number = number;
    tag.type = type;
    tag.count = count;
    const auto *bytes = static_cast<const uint8_t *>(data);
    tag.data.assign(bytes, bytes + size_t(count) * size_t(size));
    m_tags.push_back(std::move(tag));
    return true;
}

const TAdditionalColorData::Tag *TAdditionalColorData::GetTag(uint8_t number) const
{
    for (const Tag &tag : m_tags)
        if (tag.number == number)
            return &tag;
    return nullptr;
}

const std::vector<uint8_t> *TAdditionalColorData::GetData(uint8_t number) const
{
    const Tag *tag = GetTag(number);
    return tag ? &tag->data : nullptr;
}

uint8_t TAdditionalColorData::GetType(uint8_t number) const
{
    const Tag *tag = GetTag(number);
    return tag ? tag->type : 0;
}

bool TColorData::Compare(const TColorData &other) const
{
    // User names are compared only for user colours. Because the kinds already match, both records
    // are then user colours.
    if (kind != other.kind || page != other.page || number != other.number || !rgb.SameColor(other.rgb))
        return false;
    if (IsUserColor() && (userName1 != other.userName1 || userName2 != other.userName2))
        return false;
    if (HasPantoneTexts() && (pantoneCode != other.pantoneCode || pantoneName != other.pantoneName))
        return false;
    return true;
}

void TColorData::Copy(const TColorData &source)
{
    // The self-copy guard is needed because DeleteUserColor would otherwise clear the very texts
    // about to be copied. Texts are copied only when the copied kind uses them.
    if (&source == this)
        return;
    DeleteUserColor();
    kind = source.kind;
    page = source.page;
    number = source.number;
    rgb = source.rgb;
    if (IsUserColor()) {
        userName1 = source.userName1;
        userName2 = source.userName2;
    }
    if (HasPantoneTexts()) {
        pantoneCode = source.pantoneCode;
        pantoneName = source.pantoneName; // a missing name is the empty text
    }
}

void TColorData::DeleteUserColor()
{
    userName1.clear();
    userName2.clear();
    pantoneCode.clear();
    pantoneName.clear();
}

void TColorData::SetPlainFields(uint16_t kindWord, uint16_t newPage, uint8_t newNumber, uint8_t red, uint8_t green,
                                uint8_t blue)
{
    DeleteUserColor();
    kind = kindWord;
    page = newPage;
    number = newNumber;
    rgb = RGBQuad::FromRGB(red, green, blue);
}

void TColorData::SetNormal(uint8_t red, uint8_t green, uint8_t blue)
{
    SetPlainFields(ColorKind::Normal, 0, 0, red, green, blue);
}

void TColorData::SetPrinterColor(uint16_t newPage, uint8_t newNumber, uint8_t red, uint8_t green, uint8_t blue)
{
    SetPlainFields(ColorKind::Normal, newPage, newNumber, red, green, blue);
}

void TColorData::SetPantone1000(uint16_t newPage, uint8_t newNumber, uint8_t red, uint8_t green, uint8_t blue)
{
    SetPlainFields(ColorKind::Pantone1000, newPage, newNumber, red, green, blue);
}

void TColorData::SetPantoneTextile(uint16_t newPage, uint8_t newNumber, uint8_t red, uint8_t green, uint8_t blue)
{
    SetPlainFields(ColorKind::PantoneTextile, newPage, newNumber, red, green, blue);
}

void TColorData::SetLmStandardColor(uint16_t newPage, uint8_t newNumber, uint8_t red, uint8_t green, uint8_t blue)
{
    SetPlainFields(ColorKind::LmStandard, newPage, newNumber, red, green, blue);
}

void TColorData::SetLmTextileColor(uint16_t newPage, uint8_t newNumber, uint8_t red, uint8_t green, uint8_t blue)
{
    SetPlainFields(ColorKind::LmTextile, newPage, newNumber, red, green, blue);
}

void TColorData::SetPantoneColor(uint16_t newPage, uint8_t newNumber, uint8_t red, uint8_t green, uint8_t blue)
{
    SetPlainFields(ColorKind::PantoneColor, newPage, newNumber, red, green, blue);
}

void TColorData::SetUserColor(uint16_t baseKind, uint16_t newPage, uint8_t newNumber, uint8_t red, uint8_t green,
                              uint8_t blue, const std::string &name1, const std::string &name2,
                              const std::optional<std::string> &code, const std::optional<std::string> &name)
{
    // The user bit is added to the base kind. A Pantone code is kept only when the resulting kind
    // has Pantone texts; a code given without a name gets an empty name.
    SetPlainFields(uint16_t(baseKind | ColorKind::UserBit), newPage, newNumber, red, green, blue);
    userName1 = name1;
    userName2 = name2;
    if (code && HasPantoneTexts()) {
        pantoneCode = *code;
        pantoneName = name.value_or(std::string());
    }
}

void TColorData::SetUserColor(const TColorData &source)
{
    const TColorData copy = source; // source may be this record
    Copy(copy);
    // Copy brought over only the texts the source's kind uses. Texts the source lacked stay empty
    // after the user bit is set.
    kind = uint16_t(kind | ColorKind::UserBit);
    if (!copy.IsUserColor()) {
        userName1.clear();
        userName2.clear();
    }
    if (HasPantoneTexts() && !copy.HasPantoneTexts()) {
        pantoneCode.clear();
        pantoneName.clear();
    }
}

void TColorData::SetPantoneColor2(const TColorData &source, const std::optional<std::string> &code,
                                  const std::optional<std::string> &name)
{
    const TColorData copy = source;
    Copy(copy);
    // The result is always PantoneNamed, whatever the source kind. User names are dropped, and the
    // code and name are replaced only where given.
    kind = ColorKind::PantoneNamed;
    userName1.clear();
    userName2.clear();
    if (!copy.HasPantoneTexts()) {
        pantoneCode.clear();
        pantoneName.clear();
    }
    if (code)
        pantoneCode = *code;
    if (name)
        pantoneName = *name;
}

void TColorData::SetTexColor(const TTexColor &entry)
{
    const uint8_t r = Expand6Bit(entry.red);
    const uint8_t g = Expand6Bit(entry.green);
    const uint8_t b = Expand6Bit(entry.blue);
    // Kinds 0 to 2 keep their page and the low byte of the number. Any other kind becomes a Normal
    // colour with page 0 and number 0.
    if (entry.kind <= 2)
        SetPlainFields(entry.kind, entry.page, uint8_t(entry.number & 0xFF), r, g, b);
    else
        SetNormal(r, g, b);
    PantoneToLmColor();
}

void TColorData::PantoneToLmColor()
{
    // Only the low four bits are tested, so a user colour of these kinds is converted too; its
    // kind word gains 2.
    switch (kind & 0x0F) {
    case ColorKind::Pantone1000: {
        kind = uint16_t(kind + 2);
        // A page found in kPantonePageTable at index i becomes 21 + i, so index 0 gives page 21. A
        // page not in the table is left as it is.
        const auto it = std::find(kPantonePageTable.begin(), kPantonePageTable.end(), page);
        if (it != kPantonePageTable.end())
            page = uint16_t((it - kPantonePageTable.begin()) + 1 + 20);
        break;
    }
    case ColorKind::PantoneTextile:
        kind = uint16_t(kind + 2);
        // Textile pages move up by 1000, so page 5 becomes 1005.
        page = uint16_t(page + 1000);
        break;
    default:
        break;
    }
}

bool TColorData::LoadFromFile(BinaryReader &in, bool fullForm, TAdditionalColorData *additional)
{
    DeleteUserColor();
    kind = in.U16();
    page = in.U16();
    number = in.U8();
    // The short form has one pad byte after the number; the full form does not. The Pantone name
    // is never in the file, only the code.
    if (!fullForm)
        in.Skip(1);
    rgb.blue = in.U8();
    rgb.green = in.U8();
    rgb.red = in.U8();
    rgb.reserved = in.U8();
    if (fullForm) {
        if (IsUserColor()) {
            userName1 = ReadShortText(in);
            userName2 = ReadShortText(in);
        }
        if (HasPantoneTexts())
            pantoneCode = ReadShortText(in);
        if (additional) {
            additional->Reset();
            LoadAdditionalColorData(in, *additional);
        }
    }
    if (in.Failed())
        return false;
    // Conversion comes after the reads, because which texts are present depends on the kind as
    // stored. On failure the record keeps whatever fields were read before the error.
    PantoneToLmColor();
    return true;
}

void TColorData::SaveToFile(BinaryWriter &out, const TAdditionalColorData *additional) const
{
    out.I16(static_cast<int16_t>(kind));
    out.I16(static_cast<int16_t>(page));
    out.U8(number);
    out.U8(rgb.blue);
    out.U8(rgb.green);
    out.U8(rgb.red);
    // The reserved byte is always written as 0, whatever the record holds.
    out.U8(0);
    if (IsUserColor()) {
        WriteShortText(out, userName1);
        WriteShortText(out, userName2);
    }
    if (HasPantoneTexts())
        WriteShortText(out, pantoneCode);
    if (additional)
        SaveAdditionalColorData(out, *additional);
}

// Writes the 10-byte layout that LoadFromFile reads when `fullForm` is false, with the pad byte
// after the number.
void TColorData::SaveShortForm(BinaryWriter &out) const
{
    out.I16(static_cast<int16_t>(kind));
    out.I16(static_cast<int16_t>(page));
    out.U8(number);
    out.U8(0);
    out.U8(rgb.blue);
    out.U8(rgb.green);
    out.U8(rgb.red);
    out.U8(0);
}

// Reads `count` records into a scratch record only to move the reader past them. It stops at the
// first failure.
bool TColorData::PassColorsFromFile(BinaryReader &in, bool fullForm, int count)
{
    TColorData record;
    TAdditionalColorData additional;
    for (int i = 0; i < count && in.Ok(); ++i)
        record.LoadFromFile(in, fullForm, fullForm ? &additional : nullptr);
    return in.Ok();
}

bool TColorData::LoadAdditionalColorData(BinaryReader &in, TAdditionalColorData &additional)
{
    additional.Reset();
    if (in.Failed())
        return false;
    // When the data ends here, or the next byte is not the mark, the block is absent. The reader
    // is put back, and success is returned with an empty `additional`.
    if (in.Remaining() < 1)
        return true; // no block at the very end of the data
    const int64_t start = in.Pos();
    if (in.U8() != kAdditionalBlockMark) {
        in.Seek(start);
        return true;
    }
    const uint32_t tagCount = in.U32();
    // Each tag has at least its 8-byte header.
    if (!in.CheckCount(tagCount, 8))
        return false;
    for (uint32_t i = 0; i < tagCount; ++i) {
        // SaveAdditionalColorData puts the type in the high byte of the number word. Keeping only
        // the low byte here gives the number back.
        const uint8_t tagNumber = uint8_t(in.U16() & 0xFF);
        const uint8_t tagType = uint8_t(in.U16() & 0xFF);
        const uint32_t count = in.U32();
        const int size = TAdditionalColorData::HowManyBytesOccupy(tagType);
        // Counts above 0x7FFFFFFF are refused so the int32 cast for AddTag stays non-negative.
        if (size < 0 || count > 0x7FFFFFFF || !in.CheckCount(count, size)) {
            in.Fail(); // the rest of the data cannot be found past a tag of unknown size
            return false;
        }
        const QByteArray data = in.ByteArray(int64_t(count) * size);
        additional.AddTag(tagNumber, tagType, int32_t(count), data.constData());
    }
    return in.Ok();
}

void TColorData::SaveAdditionalColorData(BinaryWriter &out, const TAdditionalColorData &additional)
{
    // Nothing is written for an empty block, so a later load finds no mark and again gives an
    // empty block.
    if (additional.IsEmpty())
        return;
    out.U8(kAdditionalBlockMark);
    out.U32(static_cast<uint32_t>(additional.Tags().size()));
    for (const TAdditionalColorData::Tag &tag : additional.Tags()) {
        out.I16(static_cast<int16_t>(uint16_t(tag.number | (uint16_t(tag.type) << 8))));
        out.I16(static_cast<int16_t>(uint16_t(tag.type)));
        out.U32(static_cast<uint32_t>(tag.count));
        out.Bytes(tag.data.data(), static_cast<int64_t>(tag.data.size()));
    }
}

// Reads the block into a scratch object only to move the reader past it.
bool TColorData::PassAdditionalColorData(BinaryReader &in)
{
    TAdditionalColorData scratch;
    return LoadAdditionalColorData(in, scratch);
}

} // namespace wc
