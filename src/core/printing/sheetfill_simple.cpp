// The two simple sheets: the tricot knitting design sheet (landscape) and the warp-knit design drawing.
#include "printing/sheetfill_internal.h"

#include "design/designsummary.h"
#include "printing/sheetformat.h"
#include "production/yarncompositiondata.h"
#include "shell/filenames.h"

#include <cmath>

namespace wc {

namespace sheetfill {

namespace {

// A number and its unit; a number that cannot be worked out prints "-" alone.
QString WithUnit(double value, const char *unit, int decimals = 2)
{
    // A NaN from Ratio, or an infinity, prints a bare "-" without the unit.
    if (!std::isfinite(value))
        return QStringLiteral("-");
    return ShownNumber(value, decimals) + QString::fromUtf8(unit);
}

// The threading line of a bar: its description when one is written, else its runs.
QString Arrangement(const DesignData &design, int32_t bar, const SheetTexts &texts)
{
    // Bars at or past kMaxBars have no description slot. A blank or whitespace-only description
    // falls through to the bar's runs.
    if (bar >= 0 && bar < kMaxBars) {
        const QString description = Decoded(design.guideBars.inOutDescription[static_cast<size_t>(bar)], texts);
        if (!description.trimmed().isEmpty())
            return description;
    }
    // A bar the description table covers may still lie beyond the design's own bars; such a bar
    // gets an empty line.
    if (bar < 0 || bar >= design.document.BarCount())
        return {};
    return ThreadingText(design.document.bars[static_cast<size_t>(bar)]);
}

// Returns null for an index outside the yarn list, so callers can print empty cells for unknown
// yarns.
const Yarn *YarnOf(const DesignData &design, int32_t index)
{
    const auto &yarns = design.document.yarns;
    return index >= 0 && index < static_cast<int32_t>(yarns.size()) ? &yarns[static_cast<size_t>(index)] : nullptr;
}

} // namespace

// The landscape sheet first refreshes the composition, then adds the test-piece, finished, grey,
// machine and daily-production fields, and ends with one "bar" row per yarn use.
void FillLandscape(SheetFields &f, DesignData &design, const PrintOptions &, const SheetTexts &texts)
{
    UpdateComposition(design.document, design.mainData, design.guideBars);
    const MetaData &meta = design.metaData;
    const MainData &machine = design.mainData;
    const SimulationSettings &finished = design.simulation;

    f.Add(QStringLiteral("FileName"),
          QStringLiteral("< ") + DesignName(Decoded(machine.filePath, texts)) + QStringLiteral(" >"));

    // Test piece and finished fabric: the finished weight per yard is the fabric width in centimetres
    // times one yard of 91.44 cm times the test piece's grams per square centimetre.
    const double area = meta.testWidth * meta.testHeight;
    f.Add(QStringLiteral("TestArea"), WithUnit(area, "cm*cm"));
    f.Add(QStringLiteral("TestWeight"), WithUnit(meta.testWeight, "g"));
    // Example: a 60 inch width is 152.4 cm. With a 10 x 10 cm test piece weighing 2 g, 152.4 x
    // 91.44 x 2 / 100 gives about 278.7 g. A test area of 0 gives NaN, which prints as "-".
    const double weight = Ratio(finished.fabricWidth * 2.54 * 91.44 * meta.testWeight, area);
    f.Add(QStringLiteral("FinishedWidth"), WithUnit(finished.fabricWidth, "\""));
    f.Add(QStringLiteral("FinishedWpi"), WithUnit(finished.wpi, "w/inch"));
    f.Add(QStringLiteral("FinishedWeight"), WithUnit(weight, "g"));
    f.Add(QStringLiteral("FinishedCpc"), WithUnit(finished.cpc, "c/cm"));
    // The shrink rate is the density change as a share of the finished density, negated. A
    // finished 20 c/cm from the machine's 16 c/cm gives -(20 - 16) / 20 x 100 = -20%; a finished
    // density of 0 prints "-".
    f.Add(QStringLiteral("ShrinkRate"),
          WithUnit(-Ratio(finished.cpc - machine.coursesPerCm, finished.cpc) * 100, "%"));

    // Grey fabric: the same yard holds the machine's courses instead of the finished ones.
    const double greyWeight = Ratio(weight, finished.cpc) * machine.coursesPerCm;
    f.Add(QStringLiteral("GreyWidth"), WithUnit(machine.width, "\""));
    f.Add(QStringLiteral("GreyGauge"), QString::number(machine.gauge) + QStringLiteral("w/inch"));
    f.Add(QStringLiteral("GreyWeight"), WithUnit(greyWeight, "g"));
    f.Add(QStringLiteral("GreyCpc"), WithUnit(machine.coursesPerCm, "c/cm"));

    f.Add(QStringLiteral("MachineName"), Decoded(meta.machineName, texts));
    f.Add(QStringLiteral("MachineWidth"), ShownNumber(machine.width));
    f.Add(QStringLiteral("MachineSpeed"), QString::number(meta.speed));
    f.Add(QStringLiteral("MachineCpc"), ShownNumber(machine.coursesPerCm));
    // The machine weight repeats the grey weight.
    f.Add(QStringLiteral("MachineWeight"), WithUnit(greyWeight, "g"));
    f.Add(QStringLiteral("CutYards"), QString::number(meta.cutYards));
    // Grams become kilograms here: 1000 cut yards at 223 g gives 223.000 kg, shown with three
    // decimals.
    f.Add(QStringLiteral("TotalWeight"), WithUnit(meta.cutYards * greyWeight * 0.001, "kg", 3));
    f.Add(QStringLiteral("ProductionDate"), Decoded(meta.productionDate, texts));

    f.Add(QStringLiteral("DailySpeed"), QString::number(meta.speed));
    f.Add(QStringLiteral("DailyCpc"), WithUnit(machine.coursesPerCm, "c/cm"));
    f.Add(QStringLiteral("DailyHours"), ShownNumber(meta.hours));
    f.Add(QStringLiteral("DailyEfficiency"), QString::number(meta.efficiency) + QLatin1Char('%'));
    f.Add(QStringLiteral("DailyWidthCount"), QString::number(meta.widthCount));
    // The daily quota is shown in whole yards, with no decimals.
    f.Add(QStringLiteral("DailyQuota"), WithUnit(DailyQuota(meta, machine), "Y", 0));

    SheetRowGroup bars {QStringLiteral("bar"), {}};
    for (const YarnUse &row : design.document.yarnUses) {
        // A yarn use with an unknown yarn index leaves the Yarn and Denier cells empty, while its
        // other cells still print.
        const Yarn *yarn = YarnOf(design, row.yarnIndex);
        bars.rows.push_back({
            {QStringLiteral("Bar"), BarName(row.barIndex)},
            {QStringLiteral("Yarn"), yarn ? Decoded(YarnSpecText(*yarn), texts) : QString()},
            {QStringLiteral("Ends"), QString::number(row.total)},
            {QStringLiteral("Beams"), QString::number(row.beam)},
            {QStringLiteral("Arrangement"), Arrangement(design, row.barIndex, texts)},
            {QStringLiteral("Weight"), ShownNumber(row.gramsPerYard)},
            {QStringLiteral("Blend"), ShownNumber(row.ratio)},
            {QStringLiteral("Length"), ShownNumber(row.mmRack / 480.0)},
            {QStringLiteral("MmRack"), QString::number(row.mmRack)},
            {QStringLiteral("Denier"), yarn ? ShownNumber(yarn->count) : QString()},
        });
    }
    f.groups.push_back(std::move(bars));
}

// The design drawing: yarn makers, fabric code, densities, daily production, machine type and
// remarks as single fields. These are followed by one "bar" row per bar of the document, not per
// yarn use, with the chain notation, threading and yarns of that bar.
void FillSimple(SheetFields &f, DesignData &design, const PrintOptions &options, const SheetTexts &texts)
{
    UpdateComposition(design.document, design.mainData, design.guideBars);
    const MetaData &meta = design.metaData;
    const MainData &machine = design.mainData;

    // Makers of the yarns the threading uses, each once, in yarn order.
    QStringList makers;
    // One flag per yarn. Yarn uses whose index lies outside the list are skipped, so they mark
    // nothing.
    std::vector<bool> used(design.document.yarns.size());
    for (const YarnUse &row : design.document.yarnUses)
        if (row.yarnIndex >= 0 && row.yarnIndex < static_cast<int32_t>(used.size()))
            used[static_cast<size_t>(row.yarnIndex)] = true;
    // Walking the flags keeps the makers in yarn order rather than use order, and empty names and
    // repeats are dropped. For example, makers A, B, A give "A, B".
    for (size_t i = 0; i < used.size(); ++i) {
        const QString maker = Decoded(YarnText(design.document.yarns[i].maker), texts).trimmed();
        if (used[i] && !maker.isEmpty() && !makers.contains(maker))
            makers << maker;
    }
    f.Add(QStringLiteral("YarnMaker"), makers.join(QStringLiteral(", ")));
    f.Add(QStringLiteral("UniqueCode"), Decoded(machine.fabricCode, texts));
    f.Add(QStringLiteral("WaleDensity"), WithUnit(design.simulation.wpi, " w/inch"));
    f.Add(QStringLiteral("CourseDensity"), WithUnit(design.simulation.cpc, " c/cm"));
    f.Add(QStringLiteral("DailyProduction"), QuotaLine(meta, machine));
    // trimmed() removes the leading blank when the machine name is empty, leaving, for example,
    // "28G".
    f.Add(QStringLiteral("MachineType"),
          (Decoded(meta.machineName, texts) + QStringLiteral(" %1G").arg(machine.gauge)).trimmed());
    QStringList remarks;
    for (const std::string &remark : meta.remarks)
        remarks << Decoded(remark, texts);
    // Each remark becomes one line of the Structure field, in the order stored.
    f.Add(QStringLiteral("Structure"), remarks.join(QLatin1Char('\n')));

    SheetRowGroup bars {QStringLiteral("bar"), {}};
    for (int32_t b = 0; b < design.document.BarCount(); ++b) {
        const Tex &bar = design.document.bars[static_cast<size_t>(b)];
        QStringList yarns;
        // Only threaded runs with a known yarn contribute, and each distinct "letter: spec" text
        // is listed once, in run order.
        for (const WaleState &run : bar.threading) {
            const Yarn *yarn = run.threaded ? YarnOf(design, run.yarnIndex) : nullptr;
            const QString text = yarn
                ? YarnLetter(run.yarnIndex) + QStringLiteral(": ") + Decoded(YarnSpecText(*yarn), texts)
                : QString();
            if (!text.isEmpty() && !yarns.contains(text))
                yarns << text;
        }
        bars.rows.push_back({
            {QStringLiteral("Bar"), BarName(b)},
            {QStringLiteral("Chain"), ChainNotation(bar.chain, options.threeStepChain)},
            {QStringLiteral("Threading"), Arrangement(design, b, texts)},
            {QStringLiteral("Yarn"), yarns.join(QStringLiteral(", "))},
        });
    }
    f.groups.push_back(std::move(bars));
}

} // namespace sheetfill

} // namespace wc
