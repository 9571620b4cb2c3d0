/*
 * Maps yarn count unit codes to indexes 0..5 and to names, and converts counts between units:
 * ConvertCount uses a fixed factor table, reaching Tex through a factor of 9 to Denier, and
 * YarnDiameter turns a count into pixels. Twist moves between TPI and TPM by truncation, with the
 * derived value negated by the shared helpers. TInfor (one ply) and TYarnData (the yarn) use the
 * same twist setters. ResultantCount converts each ply count to the yarn's unit with ConvertCount
 * and then combines them into one count.
 */
#include "yarn/yarn.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace wc {

namespace {

// 1 / 2.54 as the 80-bit extended constant the twist conversion has always used; the truncation of
// the product depends on it (127 TPI gives 4999 TPM, not 5000).
constexpr long double kInchesPerCm = 0.3937007874015748L;

// Add 0.5 and truncate toward zero, clamped to the int32 range; NaN gives 0.
int32_t RoundCount(double v)
{
    // Truncating after adding 0.5 rounds halves up for positive values and toward zero for
    // negative ones: 2.5 gives 3, -1.5 gives -1, -0.7 gives 0. The negated comparison also catches
    // NaN, which v != v then tells apart from a large negative value.
    v += 0.5;
    if (!(v > std::numeric_limits<int32_t>::min()))
        return v != v ? 0 : std::numeric_limits<int32_t>::min();
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// The lower clamp is -INT32_MAX, so the result can be negated without overflow, as TpmFromTpi and
// TpiFromTpm do.
int32_t TruncClamped(long double v)
{
    if (v != v)
        return 0;
    if (v >= 2147483647.0L)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483647.0L)
        return -std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

int32_t Magnitude(int32_t v)
{
    // std::abs of INT32_MIN would overflow, so it maps to INT32_MAX.
    return v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : std::abs(v);
}

// Conversion factors between the non-Tex units (index 1..5), row = from, column = to.
constexpr double kFactor[5][5] = {
    {1.0, 5315, 7972, 17439, 14882},   {5315, 1.0, 1.503, 3.281, 2.8},    {7972, 0.665, 1.0, 2.188, 1.867},
    {17439, 0.304, 0.458, 1.0, 0.854}, {14882, 0.357, 0.537, 1.171, 1.0},
};

double K(int a, int b)
{
    // a and b are unit indexes 1..5; Tex (index 0) has no row, so ConvertCount reaches it through
    // the Denier row.
    return kFactor[a - 1][b - 1];
}

} // namespace

int UnitIndexOfCode(uint8_t code)
{
    // Any direct code whose low bits are not 0 gives Denier's index 1, and any indirect code with
    // low bits 3 or more gives Linen's index 5.
    const int low = code & 0x7F;
    if (!IsIndirectUnit(code))
        return low == 0 ? 0 : 1;
    return low <= 2 ? 2 + low : 5;
}

uint8_t UnitCodeOfIndex(int index)
{
    static constexpr uint8_t codes[CountUnit::kCount] = {CountUnit::Tex,     CountUnit::Denier, CountUnit::Cotton,
                                                         CountUnit::Worsted, CountUnit::Woolen, CountUnit::Linen};
    if (index < 0)
        return CountUnit::Tex;
    if (index >= CountUnit::kCount)
        return CountUnit::Linen;
    return codes[index];
}

QString UnitNameOfCode(uint8_t code)
{
    const int low = code & 0x7F;
    // Indirect codes with low bits 0, or 4 and above, are named Cotton; direct codes other than 1
    // are named Tex.
    if (!IsIndirectUnit(code))
        return low == 1 ? QStringLiteral("Denier") : QStringLiteral("Tex");
    switch (low) {
    case 1:
        return QStringLiteral("Worsted");
    case 2:
        return QStringLiteral("Y.S.W");
    case 3:
        return QStringLiteral("Linen");
    default:
        return QStringLiteral("Cotton");
    }
}

QString UnitChoiceCaption(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("Common [Tex]");
    case 1:
        return QStringLiteral("Chemical Fibers [Denier]");
    case 2:
        return QStringLiteral("Cotton [Cotton]");
    case 3:
        return QStringLiteral("Worsted, Silk [Worsted]");
    case 4:
        return QStringLiteral("Woolen [Woolen]");
    case 5:
        return QStringLiteral("Linen [Linen]");
    default:
        return QString();
    }
}

bool IsOneOverUnit(uint8_t code)
{
    const int low = code & 0x7F;
    return IsIndirectUnit(code) && (low == 1 || low == 2);
}

int32_t ConvertCount(double x, uint8_t from, uint8_t to)
{
    // The negated test also turns away NaN.
    if (!(x > 0.0))
        return 0; // no count: nothing to divide by
    const int a = UnitIndexOfCode(from);
    const int b = UnitIndexOfCode(to);
    // Equal indexes only round the count, e.g. 29.6 gives 30.
    if (a == b)
        return RoundCount(x);
    if (a == 0 && b == 1)
        return RoundCount(x * 9);
    if (a == 1 && b == 0)
        return RoundCount(x * 0.1111111111111111);
    // Tex to another unit goes through the Denier row and divides the rounded result by 9 in
    // integer arithmetic: Tex 20 to Cotton is 5315 / 20 = 265.75, rounded to 266, then 266 / 9 =
    // 29.
    if (a == 0)
        return RoundCount(K(1, b) / x) / 9;
    if (b == 0)
        return RoundCount(K(a, 1) / x) / 9;
    // Between Denier and an indirect unit the factor is divided by the count; between two indirect
    // units it is multiplied by it.
    if (a == 1 || b == 1)
        return RoundCount(K(a, b) / x);
    return RoundCount(K(a, b) * x);
}

double YarnDiameter(uint16_t dpi, int16_t count, uint8_t code)
{
    if (count <= 0)
        return 0.0;
    // Direct units give a diameter that grows with the square root of the count, indirect ones one
    // that shrinks with it: Tex 100 at 160 dpi is 10 x 160 / 674.33, about 2.37 pixels.
    const double root = std::sqrt(double(count));
    const int low = code & 0x7F;
    if (!IsIndirectUnit(code))
        return root * dpi / (low == 1 ? 2023.0 : 674.33);
    double constant = 26.95;
    switch (low) {
    case 1:
        constant = 21.3;
        break;
    case 2:
        constant = 13.5;
        break;
    case 3:
        constant = 16.0;
        break;
    default:
        break;
    }
    return dpi / (root * constant);
}

int32_t TwistPitch(double scale, int32_t tpi)
{
    if (tpi == 0)
        return 0;
    // Scale 1 and 5 TPI give 160 / 5 + 0.5, truncated to 32 pixels; a negative twist uses its
    // magnitude.
    return RoundCount(160.0 * scale / Magnitude(tpi));
}

int32_t TpmFromTpi(int32_t tpi)
{
    // 5 TPI gives 196.85, truncated to 196 and stored as -196, which is the default tpm of TInfor.
    return -TruncClamped(static_cast<long double>(tpi) * 100 * kInchesPerCm);
}

int32_t TpiFromTpm(int32_t tpm)
{
    return -TruncClamped(static_cast<long double>(tpm) * 2.54L * 0.01L);
}

bool IsUsableTwist(int32_t value, bool tpiPrimary)
{
    if (value < 1)
        return false;
    // TPM 39 gives 39 x 0.0254 = 0.99, truncated to 0 TPI, so it is refused; a typed TPI needs no
    // such check.
    return tpiPrimary || TpiFromTpm(value) != 0;
}

void TInfor::Copy(const TInfor &source)
{
    // A self-copy would clear the segment list before its values were read, so it returns early.
    if (&source == this)
        return;
    unit = source.unit;
    yarnType = source.yarnType;
    twistDir = source.twistDir;
    hairEffect = source.hairEffect;
    count = source.count;
    tpi = source.tpi;
    tpm = source.tpm;
    colorCount = source.colorCount;
    colors = source.colors;
    // segmentCount is copied as stored and is not recomputed from the segment list.
    segmentCount = source.segmentCount;
    segments.assign(source.segments.size(), TSegment {});
    for (size_t i = 0; i < segments.size(); ++i) {
        segments[i].index = int16_t(i);
        segments[i].value = source.segments[i].value;
    }
}

void TInfor::SetTwistByTpi(int32_t t)
{
    tpi = t;
    tpm = TpmFromTpi(t);
}

void TInfor::SetTwistByTpm(int32_t m)
{
    tpm = m;
    tpi = TpiFromTpm(m);
}

int32_t TInfor::TpiMagnitude() const
{
    return Magnitude(tpi);
}

int32_t TInfor::TpmMagnitude() const
{
    return Magnitude(tpm);
}

double ResultantCount(const std::vector<TInfor> &plies, uint8_t yarnUnit, bool plyCountsInYarnUnit)
{
    if (plies.empty())
        return 0.0;
    // A single ply's count is returned in its own unit, unconverted.
    if (plies.size() == 1)
        return plies.front().count;
    const int yarnIndex = UnitIndexOfCode(yarnUnit);
    double sum = 0.0;
    for (const TInfor &ply : plies) {
        double c = ply.count;
        // ConvertCount returns a whole number, so converted ply counts lose their fractions; plies
        // whose unit index already matches keep their count.
        if (!plyCountsInYarnUnit && UnitIndexOfCode(ply.unit) != yarnIndex)
            c = ConvertCount(ply.count, ply.unit, yarnUnit);
        if (c <= 0.0)
            continue; // a ply without a count adds nothing
        // Two Cotton plies of 30 give 1 / (1/30 + 1/30) = 15; two Tex plies of 20 give 40.
        sum += IsIndirectUnit(yarnUnit) ? 1.0 / c : c;
    }
    if (!IsIndirectUnit(yarnUnit))
        return sum;
    return sum > 0.0 ? 1.0 / sum : 0.0;
}

QString YarnTypeName(uint8_t yarnType)
{
    switch (yarnType) {
    case YarnMelange:
        return QStringLiteral("Melange");
    case YarnRainbow:
        return QStringLiteral("Rainbow");
    default:
        return QStringLiteral("Normal");
    }
}

QString PlyLineText(int plyNumber, const TInfor &ply, uint8_t yarnUnit)
{
    // Only a count of exactly 0 shows None; negative counts are printed.
    if (ply.count == 0)
        return QStringLiteral("%1)   None").arg(plyNumber);
    const QString format
        = IsOneOverUnit(yarnUnit) ? QStringLiteral("%1)   %2 ,  1/%3") : QStringLiteral("%1)   %2 ,  %3/1");
    return format.arg(plyNumber).arg(YarnTypeName(ply.yarnType)).arg(ply.count);
}

QString PlyUnitText(uint8_t unit)
{
    return QStringLiteral("(Unit : %1 )").arg(UnitNameOfCode(unit));
}

QString CountLabelText(int32_t count, uint8_t unit)
{
    return IsOneOverUnit(unit) ? QStringLiteral("1/%1").arg(count) : QStringLiteral("%1/1").arg(count);
}

void TYarnData::SetTwistByTpi(int32_t t)
{
    tpi = t;
    tpm = TpmFromTpi(t);
}

void TYarnData::SetTwistByTpm(int32_t m)
{
    tpm = m;
    tpi = TpiFromTpm(m);
}

int32_t TYarnData::TpiMagnitude() const
{
    return Magnitude(tpi);
}

int32_t TYarnData::TpmMagnitude() const
{
    return Magnitude(tpm);
}

void TYarnData::Clear()
{
    // Only the plies, their counts and the images are reset; name and the header fields stay.
    plies.clear();
    plyCount = 0;
    colorTotal = 0;
    preview.clear();
    fancyImage.clear();
    previewSize = 0;
    fancySize = 0;
}

} // namespace wc
