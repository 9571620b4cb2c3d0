/*
 * Keeps a design's composition rows, one per yarn and bar pair, in step with the bars' threading.
 * For each row it works out the run-in per rack, the yarn length and weight per yard, and the
 * row's share of the total weight. UpdateComposition runs these steps in a fixed order: prune
 * stale or duplicate rows, add missing threaded pairs, compute each row, set the ratios from the
 * sum, then order the rows by bar. The weight-per-square-metre, JSON and tab-separated text
 * functions only read the rows it leaves behind.
 */
#include "production/yarncompositiondata.h"

#include "lapping/runin.h"
#include "lapping/runinreport.h"
#include "shell/codepage.h"
#include "shell/displaytext.h"
#include "shell/valuerange.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace wc {

namespace {

constexpr double kMetresPerYard = 0.9144;
constexpr double kMetresPerInch = 0.0254;

bool Names(const std::vector<WaleState> &threading, int32_t yarn, bool threadedOnly)
{
    // With threadedOnly false, any run that names the yarn counts, threaded or not.
    return std::any_of(threading.begin(), threading.end(), [&](const WaleState &run) {
        return run.yarnIndex == yarn && (run.threaded || !threadedOnly);
    });
}

bool SamePair(const YarnUse &a, const YarnUse &b)
{
    return a.yarnIndex == b.yarnIndex && a.barIndex == b.barIndex;
}

// Step 1: rows of missing yarns or bars, or of yarns their bar no longer names, go; of several rows
// of one pair the first stays.
void Prune(TexLayer &document)
{
    std::vector<YarnUse> &rows = document.yarnUses;
    const auto yarns = static_cast<int64_t>(document.yarns.size());
    const auto bars = static_cast<int64_t>(document.bars.size());
    std::vector<YarnUse> kept;
    kept.reserve(rows.size());
    for (const YarnUse &row : rows) {
        // The range check comes before document.bars is indexed with the row's bar.
        const bool exists = row.yarnIndex >= 0 && row.yarnIndex < yarns && row.barIndex >= 0 && row.barIndex < bars;
        // A row survives while its bar's threading still names the yarn, even in unthreaded runs.
        // Add, however, only creates rows for threaded runs.
        if (!exists || !Names(document.bars[static_cast<size_t>(row.barIndex)].threading, row.yarnIndex, false))
            continue;
        if (std::none_of(kept.begin(), kept.end(), [&](const YarnUse &k) { return SamePair(k, row); }))
            kept.push_back(row);
    }
    rows = std::move(kept);
}

// Step 2: a zeroed row for every threaded pair that has none.
void Add(TexLayer &document)
{
    const auto yarns = static_cast<int32_t>(document.yarns.size());
    for (int32_t b = 0; b < document.BarCount(); ++b)
        for (const WaleState &run : document.bars[static_cast<size_t>(b)].threading) {
            if (!run.threaded || run.yarnIndex < 0 || run.yarnIndex >= yarns)
                continue;
            YarnUse row;
            row.yarnIndex = run.yarnIndex;
            row.barIndex = b;
            auto &rows = document.yarnUses;
            // Checking against the rows built so far means a pair that appears in several runs is
            // added only once. A new row keeps YarnUse's default values.
            if (std::none_of(rows.begin(), rows.end(), [&](const YarnUse &r) { return SamePair(r, row); }))
                rows.push_back(row);
        }
}

double Finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

int32_t TruncatedInt(double value)
{
    // NaN and infinities become 0. Other values are clamped to the int32 range and then truncated:
    // 2.1e9 gives 2147483647 and -3.7 gives -3.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int32_t>(std::trunc(std::clamp(value, double(std::numeric_limits<int32_t>::min()),
                                                      double(std::numeric_limits<int32_t>::max()))));
}

// Step 3 for one row; returns its gramsPerYard.
double Compute(YarnUse &row, const TexLayer &document, const MainData &machine, const GuideBarData &guideBars)
{
    const Yarn &yarn = document.yarns[static_cast<size_t>(row.yarnIndex)];
    const Tex &bar = document.bars[static_cast<size_t>(row.barIndex)];
    // Bars at or past kMaxBars have no guide-bar formula and use type 2.
    const int32_t formula = row.barIndex < kMaxBars ? guideBars.formulaType[static_cast<size_t>(row.barIndex)] : 2;
    const int32_t g = machine.gauge;
    const double c = machine.coursesPerCm;
    const double d = yarn.count;
    const int32_t n = yarn.filaments;
    row.mmRack
        = TruncatedInt(bar.courseStates.empty() ? RunInPerRack(bar, n, g, formula, c, d) : MeanStoredRunIn(bar));
    row.metersPerYard = Finite(YarnLengthPerYard(bar, n, g, formula, c, d));
    // extraWeight is a fraction added on top, so 0.05 adds 5% to the yarn weight.
    row.gramsPerYard = Finite(YarnWeightPerYard(bar, n, g, row.total, formula, c, d) * (1 + yarn.extraWeight));
    return row.gramsPerYard;
}

// Step 5: for each bar i, every row of bar i changes place with the first earlier row of a higher bar.
void OrderByBar(std::vector<YarnUse> &rows, int32_t barCount)
{
    // For bars [2, 0, 1], i = 0 swaps the first two rows, giving [0, 2, 1]. Then i = 1 swaps the 2
    // and the 1, giving [0, 1, 2].
    for (int32_t i = 0; i < barCount; ++i)
        for (size_t p = 0; p < rows.size(); ++p) {
            if (rows[p].barIndex != i)
                continue;
            for (size_t q = 0; q < p; ++q)
                if (rows[q].barIndex > i) {
                    std::swap(rows[p], rows[q]);
                    break;
                }
        }
}

} // namespace

void UpdateComposition(TexLayer &document, const MainData &machine, const GuideBarData &guideBars)
{
    Prune(document);
    Add(document);
    double sum = 0;
    for (YarnUse &row : document.yarnUses)
        sum += Compute(row, document, machine, guideBars);
    // When the sum is 0 or not finite, the divisor is 1. For example, rows of 30 g and 10 g give
    // ratios of 75 and 25.
    const double divisor = sum == 0 || !std::isfinite(sum) ? 1.0 : sum;
    for (YarnUse &row : document.yarnUses)
        row.ratio = Finite(row.gramsPerYard / divisor * 100);
    OrderByBar(document.yarnUses, document.BarCount());
}

int32_t TotalEnds(int32_t use, int32_t beam)
{
    // Multiplying in 64 bits means two int32 counts cannot overflow before SaturateToInt32 is
    // applied.
    const int64_t total = int64_t(use) * int64_t(beam);
    return SaturateToInt32(total);
}

double CompositionWeightPerYard(const std::vector<YarnUse> &rows)
{
    double sum = 0;
    for (const YarnUse &row : rows)
        sum += row.gramsPerYard;
    return sum;
}

FabricWeight ComputeFabricWeight(const std::vector<YarnUse> &rows, const MainData &machine,
                                 const SimulationSettings &finished)
{
    FabricWeight w;
    w.gramsPerYard = CompositionWeightPerYard(rows);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto perSquareMetre = [&](double gramsPerYard, double widthInches) {
        if (!(widthInches > 0))
            return nan;
        // Divides by the area of one yard of fabric. A 60-inch width gives 0.9144 × 60 × 0.0254 ≈
        // 1.3935 m², so 200 g per yard becomes about 143.5 g/m².
        const double value = gramsPerYard / (kMetresPerYard * widthInches * kMetresPerInch);
        return std::isfinite(value) ? value : nan;
    };
    w.greyPerSquareMetre = perSquareMetre(w.gramsPerYard, machine.width);
    // The grey weight is scaled by finished courses over machine courses per cm. Going from 20 to
    // 24 courses per cm multiplies the weight by 1.2. If either value is 0 or negative, the result
    // is NaN.
    w.finishedPerSquareMetre = machine.coursesPerCm > 0 && finished.cpc > 0
        ? perSquareMetre(w.gramsPerYard * finished.cpc / machine.coursesPerCm, finished.fabricWidth)
        : nan;
    return w;
}

QString ShownNumber(double value, int decimals)
{
    return std::isfinite(value) ? FormatNumber(value, decimals) : QStringLiteral("-");
}

QString CompositionJson(const std::vector<YarnUse> &rows, const FabricWeight &weight)
{
    QString text = QStringLiteral("{\"rows\": [");
    for (size_t i = 0; i < rows.size(); ++i) {
        const YarnUse &r = rows[i];
        // The reals go through JsonReal, while the integer fields are written as they are.
        text += (i ? QStringLiteral(", ") : QString())
            + QStringLiteral(
                  "{\"bar\": %1, \"yarn\": %2, \"use\": %3, \"beam\": %4, \"total\": %5, \"mmRack\": %6, "
                  "\"metersPerYard\": %7, \"gramsPerYard\": %8, \"ratio\": %9}")
                  .arg(r.barIndex)
                  .arg(r.yarnIndex)
                  .arg(r.use)
                  .arg(r.beam)
                  .arg(r.total)
                  .arg(r.mmRack)
                  .arg(JsonReal(r.metersPerYard), JsonReal(r.gramsPerYard), JsonReal(r.ratio));
    }
    text += QStringLiteral("], \"gramsPerYard\": %1, \"gramsPerSquareMetre\": {\"grey\": %2, \"finished\": %3}}\n")
                .arg(JsonReal(weight.gramsPerYard), JsonReal(weight.greyPerSquareMetre),
                     JsonReal(weight.finishedPerSquareMetre));
    return text;
}

QString CompositionText(const std::vector<YarnUse> &rows, const std::vector<Yarn> &yarns,
                        const FabricWeight &weight)
{
    const CodePage codePage;
    QString text = QStringLiteral("bar\tyarn\tspec\tuse\tbeam\ttotal\tm/yard\tg/yard\t%\tmm/RACK\n");
    for (const YarnUse &r : rows) {
        const bool known = r.yarnIndex >= 0 && r.yarnIndex < static_cast<int32_t>(yarns.size());
        const QString spec
            = known ? codePage.Decode(YarnSpecText(yarns[static_cast<size_t>(r.yarnIndex)])) : QString();
        // Joined rather than formatted: a yarn's own text may hold "%".
        const QStringList cells {
            BarShortLabel(r.barIndex),    YarnLetter(r.yarnIndex),     spec,
            QString::number(r.use),       QString::number(r.beam),     QString::number(r.total),
            ShownNumber(r.metersPerYard), ShownNumber(r.gramsPerYard), ShownNumber(r.ratio),
            QString::number(r.mmRack)};
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    // A value that is not finite prints as "-".
    text += QStringLiteral("weight per yard: %1 g\n").arg(ShownNumber(weight.gramsPerYard));
    text += QStringLiteral("grey fabric: %1 g/m2\nfinished fabric: %2 g/m2\n")
                .arg(ShownNumber(weight.greyPerSquareMetre), ShownNumber(weight.finishedPerSquareMetre));
    return text;
}

} // namespace wc
