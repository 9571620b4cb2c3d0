// The standard sheets of the design itself: simulation, design data, design image, course data and
// run-in (mm/rack) data.
#include "printing/sheetfill_internal.h"

#include "design/designsummary.h"
#include "lapping/runin.h"
#include "printing/sheetformat.h"
#include "production/yarncompositiondata.h"
#include "simulation/simulation.h"

#include <cmath>

namespace wc {

namespace sheetfill {

namespace {

QString YesNo(bool value, const SheetTexts &texts)
{
    return texts.Sheet(value ? SheetYes : SheetNo);
}

// A 0x00BBGGRR colour as "red, green, blue".
QString ColourText(int32_t colour)
{
    return QStringLiteral("%1, %2, %3").arg(colour & 0xFF).arg((colour >> 8) & 0xFF).arg((colour >> 16) & 0xFF);
}

QString CompleteNeedlesText(const TexLayer &document)
{
    const std::optional<int32_t> wales = SimulationWales(document);
    return wales ? QString::number(*wales) : QStringLiteral("-");
}

} // namespace

void FillSimulation(SheetFields &f, DesignData &design, const PrintOptions &, const SheetTexts &texts)
{
    const SimulationSettings &s = design.simulation;
    f.Add(QStringLiteral("FabricWidth"), ShownNumber(s.fabricWidth) + QLatin1Char('"'));
    f.Add(QStringLiteral("Wpi"), ShownNumber(s.wpi));
    f.Add(QStringLiteral("Cpc"), ShownNumber(s.cpc));
    f.Add(QStringLiteral("Zoom"), QStringLiteral("%1.%2").arg(s.zoom).arg(s.tenths));
    f.Add(QStringLiteral("Fuzz"), QString::number(s.fuzz));
    f.Add(QStringLiteral("BackView"), YesNo(s.backView != 0, texts));
    f.Add(QStringLiteral("ColourOnColour"), YesNo(s.colourOnColour != 0, texts));
    f.Add(QStringLiteral("Background"), ColourText(s.background));
    const SheetText effects[] = {SheetEffectNone, SheetEffectSolid, SheetEffectWave};
    f.Add(QStringLiteral("Effect"),
          s.effect >= 0 && s.effect <= 2 ? texts.Sheet(effects[s.effect]) : QString::number(s.effect));
    f.Add(QStringLiteral("Intensity"), QString::number(s.intensity));
    f.Add(QStringLiteral("InvertShade"), YesNo(s.invert != 0, texts));
    f.Add(QStringLiteral("Optimisation"), YesNo(s.optimise != 0, texts));
    f.Add(QStringLiteral("Randomness"), YesNo(s.randomness != 0, texts));
    f.Add(QStringLiteral("Repeat"),
          QStringLiteral("%1 x %2").arg(CompleteNeedlesText(design.document)).arg(design.mainData.courses));
    f.Add(QStringLiteral("PictureSize"),
          design.picture.isNull()
              ? QStringLiteral("-")
              : QStringLiteral("%1 x %2").arg(design.picture.width()).arg(design.picture.height()));
}

void FillDesign(SheetFields &f, DesignData &design, const PrintOptions &options, const SheetTexts &texts)
{
    const MainData &machine = design.mainData;
    f.Add(QStringLiteral("Bars"), QString::number(machine.bars));
    f.Add(QStringLiteral("Courses"), QString::number(machine.courses));
    f.Add(QStringLiteral("Gauge"), QString::number(machine.gauge));
    f.Add(QStringLiteral("Cpc"), ShownNumber(machine.coursesPerCm));
    f.Add(QStringLiteral("Width"), ShownNumber(machine.width) + QLatin1Char('"'));
    f.Add(QStringLiteral("CompleteNeedles"), CompleteNeedlesText(design.document));
    f.Add(QStringLiteral("MachineName"), Decoded(design.metaData.machineName, texts));
    f.Add(QStringLiteral("DailyProduction"), QuotaLine(design.metaData, machine));

    SheetRowGroup bars {QStringLiteral("bar"), {}};
    for (int32_t b = 0; b < design.document.BarCount(); ++b) {
        const Tex &bar = design.document.bars[static_cast<size_t>(b)];
        const int32_t formula = b < kMaxBars ? design.guideBars.formulaType[static_cast<size_t>(b)] : 2;
        bars.rows.push_back({
            {QStringLiteral("Bar"), BarName(b)},
            {QStringLiteral("Threading"), ThreadingText(bar)},
            {QStringLiteral("Shift"), QString::number(bar.shift)},
            {QStringLiteral("Formula"), QStringLiteral("d%1").arg(formula >= 0 && formula <= 2 ? formula + 1 : 1)},
            {QStringLiteral("MmRack"), QString::number(static_cast<qint64>(std::trunc(MeanStoredRunIn(bar))))},
            {QStringLiteral("Chain"), ChainNotation(bar.chain, options.threeStepChain)},
        });
    }
    f.groups.push_back(std::move(bars));
}

void FillDesignImage(SheetFields &f, DesignData &design, const PrintOptions &options, const SheetTexts &texts)
{
    const int32_t count = design.document.BarCount();
    std::vector<int32_t> bars;
    const bool valid = DesignImageBars(options, count, &bars);
    SheetRowGroup pages {QStringLiteral("page"), {}};
    if (valid && bars.empty())
        pages.rows.push_back({{QStringLiteral("Bar"), DesignImagePageLabel(-1, count, options, texts)}});
    for (int32_t bar : bars)
        pages.rows.push_back({{QStringLiteral("Bar"), DesignImagePageLabel(bar, count, options, texts)}});
    f.groups.push_back(std::move(pages));
}

void FillCourse(SheetFields &f, DesignData &design, const PrintOptions &options, const SheetTexts &texts)
{
    f.Add(QStringLiteral("Form"), texts.Sheet(options.repeatForm ? SheetRepeatForm : SheetAllCourses));
    SheetRowGroup bars {QStringLiteral("bar"), {}};
    for (int32_t b = 0; b < design.document.BarCount() && b < kMaxBars; ++b) {
        const EditorTexts &el = design.chart.editorTexts[static_cast<size_t>(b)];
        bars.rows.push_back({
            {QStringLiteral("Bar"), BarName(b)},
            {QStringLiteral("Text"), Decoded(options.repeatForm ? el.repeatText : el.expandedText, texts)},
            {QStringLiteral("Total"), Decoded(el.totalText, texts)},
        });
    }
    f.groups.push_back(std::move(bars));
}

void FillMmRack(SheetFields &f, DesignData &design, const PrintOptions &, const SheetTexts &)
{
    SheetRowGroup ranges {QStringLiteral("range"), {}};
    for (int32_t b = 0; b < design.document.BarCount(); ++b)
        for (const QString &range : RunInRanges(design.document.bars[static_cast<size_t>(b)]))
            ranges.rows.push_back({{QStringLiteral("Bar"), BarName(b)}, {QStringLiteral("Range"), range}});
    f.groups.push_back(std::move(ranges));
}

} // namespace sheetfill

} // namespace wc
