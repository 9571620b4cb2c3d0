#pragma once

#include "colour/colordata.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace wc {

// The 256-entry working palette and its palette file (*.fcr): "CP", a uint16 version (110 written), then
// 256 colour records in the full form (version above 100) or the 10-byte short form (100 and below). A
// file without "CP" is the oldest palette: 225 8-byte entries for entries 1 to 225.
class TPalette
{
public:
    static constexpr int kSize = 256;
    static constexpr uint16_t kFileVersion = 110;
    static constexpr int kLegacyEntries = 225;
    static constexpr int kLegacyFileSize = kLegacyEntries * TTexColor::kFileSize; // 1800

    TPalette() = default;

    // Out-of-range indexes are clamped to 0..255.
    const TColorData &GetColorData(int index) const { return m_colors[Clamp(index)]; }
    TColorData &GetColorData(int index) { return m_colors[Clamp(index)]; }
    TColor GetColor(int index) const { return GetColorData(index).GetColor(); }
    void SetColorData(int index, const TColorData &color) { m_colors[Clamp(index)].Copy(color); }
    void Copy(int index, const TColorData &color) { SetColorData(index, color); }
    // All 256 records and the used count of another palette.
    void SetPalette(const TPalette &other);
    // Entry 0 black, 1..count from the legacy entries, the rest greys (i, i, i).
    void SetTexPalette(const TTexColor *entries, int count);

    // False (palette unchanged) when the file cannot be read. A short or damaged file is read as far as
    // it goes.
    bool LoadFromFile(const QString &path);
    // Writes the file in the current version through a temporary file; false when that fails.
    bool SaveToFile(const QString &path) const;
    // Palette file bytes (the same as SaveToFile writes).
    QByteArray ToFileBytes() const;
    // Reads palette file bytes as far as they go (an empty input changes nothing).
    void LoadFromBytes(const QByteArray &bytes);

    // 256 records in the given form at the reader's or writer's position.
    bool LoadFromFileHandle(BinaryReader &in, bool fullForm);
    void SaveToFileHandle(BinaryWriter &out, bool fullForm) const;

    std::array<RGBQuad, kSize> ToRGBQUAD() const;
    void RGB2HLS(int index, double &hue, double &lightness, double &saturation) const;
    // Sets a plain colour from hue, lightness and saturation.
    void HLS2RGB(int index, double hue, double lightness, double saturation);

    void SetNormal(int index, uint8_t r, uint8_t g, uint8_t b) { At(index).SetNormal(r, g, b); }
    void SetPrinterColor(int index, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b)
    {
        At(index).SetPrinterColor(page, number, r, g, b);
    }
    void SetPantone1000(int index, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b)
    {
        At(index).SetPantone1000(page, number, r, g, b);
    }
    void SetPantoneTextile(int index, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b)
    {
        At(index).SetPantoneTextile(page, number, r, g, b);
    }
    void SetLmStandardColor(int index, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b)
    {
        At(index).SetLmStandardColor(page, number, r, g, b);
    }
    void SetLmTextileColor(int index, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b)
    {
        At(index).SetLmTextileColor(page, number, r, g, b);
    }
    void SetPantoneColor(int index, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b)
    {
        At(index).SetPantoneColor(page, number, r, g, b);
    }
    void SetUserColor(int index, uint16_t baseKind, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b,
                      const std::string &name1, const std::string &name2,
                      const std::optional<std::string> &code = std::nullopt,
                      const std::optional<std::string> &name = std::nullopt)
    {
        At(index).SetUserColor(baseKind, page, number, r, g, b, name1, name2, code, name);
    }
    void SetUserColor(int index, const TColorData &source) { At(index).SetUserColor(source); }
    void SetPantoneColor2(int index, const TColorData &source, const std::optional<std::string> &code,
                          const std::optional<std::string> &name)
    {
        At(index).SetPantoneColor2(source, code, name);
    }

    // The highest entry chosen so far in the palette control; not stored in palette files.
    uint16_t useColor = 2;

private:
    static int Clamp(int index) { return index < 0 ? 0 : (index >= kSize ? kSize - 1 : index); }
    TColorData &At(int index) { return m_colors[Clamp(index)]; }

    std::array<TColorData, kSize> m_colors;
};

} // namespace wc
