/*
 * Holds the 256-entry palette and reads and writes palette files. LoadFromBytes chooses the format
 * from the leading signature. Signed files go to LoadFromFileHandle in full or short form by
 * version; unsigned ones are parsed as legacy 8-byte entries and applied through SetTexPalette.
 * Writing always produces the signed current version through ToFileBytes, which SaveToFile writes
 * atomically. useColor is copied by SetPalette but never read or written by the file code.
 */
#include "colour/palettes.h"

#include "shell/binaryio.h"

#include <algorithm>

namespace wc {

namespace {

constexpr char kSignature[2] = {'C', 'P'};

} // namespace

void TPalette::SetPalette(const TPalette &other)
{
    // Guards self-assignment, so a palette passed to its own SetPalette is left unchanged.
    if (&other == this)
        return;
    for (int i = 0; i < kSize; ++i)
        m_colors[i].Copy(other.m_colors[i]);
    useColor = other.useColor;
}

void TPalette::SetTexPalette(const TTexColor *entries, int count)
{
    // At most 255 legacy entries can fill entries 1 to 255. A null array fills none.
    count = std::clamp(count, 0, kSize - 1);
    if (!entries)
        count = 0;
    m_colors[0].SetNormal(0, 0, 0);
    for (int i = 1; i < kSize; ++i) {
        // With a count of 225, entries 226 to 255 become the greys 226 to 255.
        if (i <= count)
            m_colors[i].SetTexColor(entries[i - 1]);
        else
            m_colors[i].SetNormal(uint8_t(i), uint8_t(i), uint8_t(i));
    }
}

bool TPalette::LoadFromFile(const QString &path)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes))
        return false;
    LoadFromBytes(bytes);
    return true;
}

void TPalette::LoadFromBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    BinaryReader in(bytes);
    if (bytes.size() >= 2 && bytes[0] == kSignature[0] && bytes[1] == kSignature[1]) {
        in.Skip(2);
        const uint16_t version = in.U16();
        // Version 110 is read in full form and 100 in the short form. If the version cannot be
        // read, the palette is untouched.
        if (in.Ok())
            LoadFromFileHandle(in, version > 100);
        return;
    }
    // The oldest palettes: 225 entries of 8 bytes for entries 1 to 225.
    std::array<TTexColor, kLegacyEntries> entries {};
    int count = 0;
    // Reading stops after 225 entries, or when fewer bytes than one entry remain, so a trailing
    // partial entry is dropped.
    while (count < kLegacyEntries && in.Remaining() >= TTexColor::kFileSize) {
        TTexColor &e = entries[count++];
        e.kind = in.U8();
        e.red = in.U8();
        e.green = in.U8();
        e.blue = in.U8();
        e.page = in.U16();
        e.number = in.U16();
    }
    // Data shorter than one entry leaves the palette as it was.
    if (count > 0)
        SetTexPalette(entries.data(), count);
}

QByteArray TPalette::ToFileBytes() const
{
    BinaryWriter out;
    out.Bytes(kSignature, 2);
    // Writes kFileVersion, which is above 100, so reading the bytes back takes the full form.
    out.I16(static_cast<int16_t>(kFileVersion));
    SaveToFileHandle(out, true);
    return out.TakeBuffer();
}

bool TPalette::SaveToFile(const QString &path) const
{
    return WriteFileAtomically(path, ToFileBytes());
}

bool TPalette::LoadFromFileHandle(BinaryReader &in, bool fullForm)
{
    for (int i = 0; i < kSize; ++i) {
        // Read into a scratch record so a record cut short by the end of the data leaves its entry as it
        // was.
        TColorData record;
        // Reading stops at the first short record. Earlier entries are already replaced, and this
        // one and all later ones keep their old records.
        if (!record.LoadFromFile(in, fullForm))
            return false;
        m_colors[i] = std::move(record);
    }
    return true;
}

void TPalette::SaveToFileHandle(BinaryWriter &out, bool fullForm) const
{
    for (const TColorData &c : m_colors) {
        if (fullForm)
            c.SaveToFile(out);
        else
            c.SaveShortForm(out);
    }
}

std::array<RGBQuad, TPalette::kSize> TPalette::ToRGBQUAD() const
{
    std::array<RGBQuad, kSize> out;
    for (int i = 0; i < kSize; ++i) {
        out[i] = m_colors[i].rgb;
        // The reserved byte is always zeroed, whatever the record holds.
        out[i].reserved = 0;
    }
    return out;
}

void TPalette::RGB2HLS(int index, double &hue, double &lightness, double &saturation) const
{
    RGBQUAD2HLS(GetColorData(index).rgb, hue, lightness, saturation);
}

void TPalette::HLS2RGB(int index, double hue, double lightness, double saturation)
{
    const RGBQuad q = HLS2RGBQUAD(hue, lightness, saturation);
    At(index).SetNormal(q.red, q.green, q.blue);
}

} // namespace wc
