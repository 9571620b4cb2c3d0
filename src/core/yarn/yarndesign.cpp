/*
 * Converts lengths in inches or centimetres to and from dots at 160 dots an inch, and holds the
 * small rules of the yarn design window. These rules cover spreading a total count over the plies,
 * what the total count field shows, the units a yarn may take, the fancy measure text and the file
 * name for a save. No function keeps state; only MaxLengthValue calls the others, searching with
 * LengthValue and LengthDots.
 */
#include "yarn/yarndesign.h"

#include <algorithm>
#include <cmath>

namespace wc {

namespace {

constexpr double kInchesPerCm = 0.39370078740157477;

} // namespace

int32_t LengthDots(double value, bool cm)
{
    // The negated test also sends NaN to 0 dots, along with zero and negative values.
    if (!(value > 0.0))
        return 0;
    // Example: 1 inch is 160 dots, while 1 cm is 62.99 and truncates to 62.
    const double dots = cm ? value * 160.0 * kInchesPerCm : value * 160.0;
    return dots >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(dots);
}

double LengthValue(int32_t dots, bool cm)
{
    return cm ? dots * 2.54 * 0.00625 : dots * 0.00625;
}

double MaxLengthValue(bool cm)
{
    // The search starts one hundredth above the value of 32768 dots and steps down until
    // LengthDots fits. In inches, 204.81 gives 32769 dots and 204.80 gives 32768, so 204.79
    // (32766) is kept.
    double value = std::floor(LengthValue(kMaxYarnLengthDots + 1, cm) * 100.0 + 1.0) / 100.0;
    while (LengthDots(value, cm) > kMaxYarnLengthDots)
        value = std::round(value * 100.0 - 1.0) / 100.0;
    return std::min(value, kMaxYarnLengthValue);
}

void SetPlyCountsFromTotal(std::vector<TInfor> &plies, uint8_t yarnUnit, int32_t total)
{
    // all_of is true for an empty list without calling the lambda, so front() is never read on it.
    const bool alike = std::all_of(plies.begin(), plies.end(), [&](const TInfor &p) {
        return p.count == plies.front().count && UnitIndexOfCode(p.unit) == UnitIndexOfCode(plies.front().unit);
    });
    const int yarnIndex = UnitIndexOfCode(yarnUnit);
    for (TInfor &ply : plies) {
        if (alike || UnitIndexOfCode(ply.unit) == yarnIndex)
            ply.count = total;
        else
            ply.count = ConvertCount(total, yarnUnit, ply.unit);
    }
}

int32_t ShownTotalCount(int32_t value, double resultant, int step, bool unitChanged)
{
    // Example: value 150 with a resultant of 152.4 gives r = 152, so a step up shows 152 and a
    // step down shows 150.
    const int32_t r = resultant >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(std::floor(resultant + 0.5));
    if (unitChanged)
        return r;
    if (step > 0)
        return std::max(value, r);
    if (step < 0)
        return std::min(value, r);
    return value;
}

std::array<bool, 6> OfferedYarnUnits(const std::vector<TInfor> &plies)
{
    std::array<bool, 6> offered {};
    // Tex, index 0, is offered whatever the plies use.
    offered[0] = true;
    for (const TInfor &ply : plies)
        offered[size_t(UnitIndexOfCode(ply.unit))] = true;
    return offered;
}

QString FancyMeasureText(double pixels, double scale, bool cm)
{
    // Pixels are divided by the drawing scale to give dots. Example: 320 pixels at scale 2 are 160
    // dots, shown as "1.00" inches. A scale of 0 or less shows "0.00".
    const double dots = scale > 0.0 ? pixels / scale : 0.0;
    return QString::asprintf("%.2f", cm ? dots * 2.54 * 0.00625 : dots * 0.00625);
}

std::optional<QString> YarnDesignFileName(const QString &typed)
{
    const QString name = typed.trimmed();
    // Checks run on the trimmed name; separators, NUL and the two dot names are refused, so the
    // result is a single file name.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return std::nullopt;
    // The test ignores case, so "Wool.YAN" is returned as typed.
    if (name.endsWith(QLatin1String(".yan"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(".yan");
}

} // namespace wc
