#pragma once

#include "colour/tclrutil.h"
#include "shell/statuscodes.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace wc {

class BinaryReader;
class BinaryWriter;

// Count unit codes: bit 7 set is an indirect (length per weight) system, clear a direct (weight per
// length) one; the low bits select the system. Units are always offered in the order of their index.
namespace CountUnit {
inline constexpr uint8_t Tex = 0x00;
inline constexpr uint8_t Denier = 0x01;
inline constexpr uint8_t Cotton = 0x80;
inline constexpr uint8_t Worsted = 0x81;
inline constexpr uint8_t Woolen = 0x82; // "Y.S.W"
inline constexpr uint8_t Linen = 0x83;
inline constexpr int kCount = 6;
} // namespace CountUnit

inline bool IsIndirectUnit(uint8_t code)
{
    return (code & 0x80) != 0;
}
// 0 Tex, 1 Denier, 2 Cotton, 3 Worsted, 4 Woolen, 5 Linen.
int UnitIndexOfCode(uint8_t code);
// Code of a unit index; an index above 5 gives Linen, a negative one Tex.
uint8_t UnitCodeOfIndex(int index);
// "Tex", "Denier", "Cotton", "Worsted", "Y.S.W", "Linen".
QString UnitNameOfCode(uint8_t code);
// "Common [Tex]", "Chemical Fibers [Denier]", ... for the unit choices.
QString UnitChoiceCaption(int index);
// Worsted and Woolen counts are written "1/n", the others "n/1".
bool IsOneOverUnit(uint8_t code);

// Count x in unit `from` converted to unit `to` (the units must differ; callers take the count unchanged
// when the unit indexes are equal). A count of 0 or less is no count and gives 0; results beyond the
// int32 range are clamped.
int32_t ConvertCount(double count, uint8_t from, uint8_t to);

// Diameter in pixels at dpi dots per inch of a yarn of the given count; 0 for a count of 0 or less.
double YarnDiameter(uint16_t dpi, int16_t count, uint8_t code);

// Pixels per twist turn at 160 x scale dots per inch: trunc(160 x scale / |tpi| + 0.5); 0 when the twist
// is 0 (no turns).
int32_t TwistPitch(double scale, int32_t tpi);

// Twist convention: the value the user entered is stored positive, the derived one negated, so the sign
// tells the primary unit (tpm < 0: TPI is primary). Derivations truncate toward zero; the 1/2.54 factor
// is held in extended precision.
int32_t TpmFromTpi(int32_t tpi);
int32_t TpiFromTpm(int32_t tpm);
// A typed twist is usable when it is positive and gives at least one whole twist per inch (TPM 40 and
// above): anything less would leave a zero TPI to divide by.
bool IsUsableTwist(int32_t value, bool tpiPrimary);

// One colour share or stretch of a "Melange" or "Rainbow" ply.
struct TSegment
{
    int16_t index = 0;
    int16_t value = 0; // percent (Melange) or length in 1/160 inch (Rainbow)
    friend bool operator==(const TSegment &, const TSegment &) = default;
};

enum YarnType : uint8_t { YarnNormal = 0, YarnMelange = 1, YarnRainbow = 2 };

// One component yarn (ply).
struct TInfor
{
    static constexpr int kMaxColors = 8;
    static constexpr int kFileSize = 56; // without segments; 52 in files below version 410
    static constexpr int kRainbowMaxDots = 1024; // 6.4 inches

    uint8_t unit = CountUnit::Tex;
    uint8_t yarnType = YarnNormal;
    uint8_t twistDir = 0; // 0 S, 1 Z
    uint8_t hairEffect = 0;
    int32_t count = 5;
    int32_t tpi = 5;
    int32_t tpm = -196;
    int32_t colorCount = 1;
    std::array<RGBQuad, kMaxColors> colors {};
    int32_t segmentCount = 0;
    std::vector<TSegment> segments;

    // Every field, with a fresh segment list whose entry i has index i and the source entry's value.
    void Copy(const TInfor &source);
    void SetTwistByTpi(int32_t t);
    void SetTwistByTpm(int32_t m);
    int32_t TpiMagnitude() const;
    int32_t TpmMagnitude() const;
    bool TpiIsPrimary() const { return tpm < 0; }

    friend bool operator==(const TInfor &, const TInfor &) = default;
};

bool WriteInfor(BinaryWriter &out, const TInfor &ply);
// Reads a ply record of a file of the given version; false when the data end early or are damaged.
bool ReadInfor(BinaryReader &in, TInfor &ply, int version);

// The resultant count of plies in the yarn's unit: direct units add, indirect units add reciprocals.
// One ply gives its count unchanged; plies without a count (0 or less) add nothing. plyCountsInYarnUnit
// takes every ply count as already in the yarn's unit (files below version 400).
double ResultantCount(const std::vector<TInfor> &plies, uint8_t yarnUnit, bool plyCountsInYarnUnit);

// Ply line texts of the yarn design window and the count label of the ply dialog.
QString PlyLineText(int plyNumber, const TInfor &ply, uint8_t yarnUnit);
QString PlyUnitText(uint8_t unit);
QString CountLabelText(int32_t count, uint8_t unit);
QString YarnTypeName(uint8_t yarnType);

// A yarn design record and its file (*.yan): "KQ", version 411.
class TYarnData
{
public:
    static constexpr uint16_t kFileVersion = 411;
    static constexpr int kMaxPlies = 4;
    static constexpr int kHeaderSize = 30;

    std::string name; // file name without folder, set when loaded
    uint8_t unit = CountUnit::Tex;
    int16_t dotsPerInch = 160;
    int16_t length = 0;
    int16_t bandHeight = 0;
    int16_t thickness = 0;
    uint8_t dyed = 0;
    uint8_t plyCount = 0;
    int32_t tpi = 0;
    int32_t tpm = 0;
    int32_t totalCount = 0;
    uint8_t twistDir = 0;
    uint8_t hairEffect = 0;
    uint8_t fancy = 0;
    std::vector<TInfor> plies;
    int32_t colorTotal = 0; // not stored
    double diameterDots = 0;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    double diameterMm = 0;
    double fancyThickness = 0;
    double fancyRepeat = 0;
    int32_t fancyTop = 0;
    int32_t fancyBottom = 0;
    int32_t hairDensity = 20;
    int32_t hairLength = 50;
    int32_t version = 0; // version of the file read
    int32_t previewSize = 0;
    int32_t fancySize = 0;
    QByteArray preview; // blue, green, red; 100 rows
    QByteArray fancyImage; // present only when fancy is 1

    void SetTwistByTpi(int32_t t);
    void SetTwistByTpm(int32_t m);
    int32_t TpiMagnitude() const;
    int32_t TpmMagnitude() const;
    bool TpiIsPrimary() const { return tpm < 0; }

    // Frees the plies and images.
    void Clear();

    // 0 on success, else a status code: FileNotFound, CannotOpenFile, ReadFailed (damaged or short data;
    // what was read before stays, images are dropped), NewerVersion (nothing kept).
    StatusCode Load(const QString &path);
    StatusCode LoadFromBytes(const QByteArray &bytes);
    // Writes version 411 through a temporary file: 0, CannotOpenFile or WriteFailed.
    StatusCode Save(const QString &path);
    QByteArray ToFileBytes();
};

} // namespace wc
