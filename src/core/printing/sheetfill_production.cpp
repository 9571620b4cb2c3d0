// The production sheets: composition data, the customer edition's composition with the cost inputs,
// and the cost statement.
#include "printing/sheetfill_internal.h"

#include "printing/sheetformat.h"
#include "production/costsheet.h"
#include "production/yarncompositiondata.h"

namespace wc {

namespace sheetfill {

namespace {

// Adds one "row" entry per yarn use, in document order, then the machine and finished-fabric
// single fields. The weights come from ComputeFabricWeight over the same yarn uses. Every caller
// runs UpdateComposition first, so the per-row numbers read here are current.
void AddCompositionRows(SheetFields &f, const DesignData &design, const SheetTexts &texts)
{
    const auto &yarns = design.document.yarns;
    SheetRowGroup rows {QStringLiteral("row"), {}};
    for (const YarnUse &row : design.document.yarnUses) {
        // A yarn index outside the yarn list leaves the Spec cell empty instead of reading out of
        // range. The Yarn cell still shows YarnLetter of the raw index.
        const bool known = row.yarnIndex >= 0 && row.yarnIndex < static_cast<int32_t>(yarns.size());
        rows.rows.push_back({
            {QStringLiteral("Bar"), BarName(row.barIndex)},
            {QStringLiteral("Yarn"), YarnLetter(row.yarnIndex)},
            {QStringLiteral("Spec"),
             known ? Decoded(YarnSpecText(yarns[static_cast<size_t>(row.yarnIndex)]), texts) : QString()},
            {QStringLiteral("Use"), QString::number(row.use)},
            {QStringLiteral("Beam"), QString::number(row.beam)},
            {QStringLiteral("Total"), QString::number(row.total)},
            {QStringLiteral("MetersPerYard"), ShownNumber(row.metersPerYard)},
            {QStringLiteral("GramsPerYard"), ShownNumber(row.gramsPerYard)},
            {QStringLiteral("Ratio"), ShownNumber(row.ratio)},
            {QStringLiteral("MmRack"), QString::number(row.mmRack)},
        });
    }
    f.groups.push_back(std::move(rows));

    const MainData &machine = design.mainData;
    const SimulationSettings &finished = design.simulation;
    // The weight is computed afresh from the yarn uses, the machine data and the finished
    // settings; it is not read from a stored value.
    const FabricWeight weight = ComputeFabricWeight(design.document.yarnUses, machine, finished);
    f.Add(QStringLiteral("MachineGauge"), QString::number(machine.gauge));
    f.Add(QStringLiteral("MachineCpc"), ShownNumber(machine.coursesPerCm));
    f.Add(QStringLiteral("MachineWidth"), ShownNumber(machine.width));
    f.Add(QStringLiteral("GramsPerYard"), ShownNumber(weight.gramsPerYard));
    f.Add(QStringLiteral("GreyPerSquareMetre"), ShownNumber(weight.greyPerSquareMetre));
    f.Add(QStringLiteral("FinishedWpi"), ShownNumber(finished.wpi));
    f.Add(QStringLiteral("FinishedCpc"), ShownNumber(finished.cpc));
    f.Add(QStringLiteral("FinishedWidth"), ShownNumber(finished.fabricWidth));
    f.Add(QStringLiteral("FinishedPerSquareMetre"), ShownNumber(weight.finishedPerSquareMetre));
    // The daily production line is built from the meta and machine data by QuotaLine.
    f.Add(QStringLiteral("DailyProduction"), QuotaLine(design.metaData, machine));
}

// Adds one "yarn" row per entry of the yarn list, whether the threading uses it or not. Rows are
// lettered by position, so the first yarn gets YarnLetter(0).
void AddYarns(SheetFields &f, const DesignData &design, const SheetTexts &texts)
{
    SheetRowGroup list {QStringLiteral("yarn"), {}};
    const auto &yarns = design.document.yarns;
    for (size_t i = 0; i < yarns.size(); ++i) {
        const Yarn &y = yarns[i];
        list.rows.push_back({
            {QStringLiteral("Yarn"), YarnLetter(static_cast<int>(i))},
            {QStringLiteral("Spec"), Decoded(YarnSpecText(y), texts)},
            {QStringLiteral("Denier"), ShownNumber(y.count)},
            {QStringLiteral("Filaments"), QString::number(y.filaments)},
            {QStringLiteral("Maker"), Decoded(YarnText(y.maker), texts)},
            {QStringLiteral("Code"), Decoded(YarnText(y.code), texts)},
            {QStringLiteral("Price"), CostNumber(y.extraValue, 2, 8)},
        });
    }
    f.groups.push_back(std::move(list));
}

} // namespace

// The composition sheet shows the composition rows with the machine data, then the yarn list; the
// print options play no part.
void FillComposition(SheetFields &f, DesignData &design, const PrintOptions &, const SheetTexts &texts)
{
    // The yarn uses are refreshed from the design before they are read, which is why design is not
    // const.
    UpdateComposition(design.document, design.mainData, design.guideBars);
    AddCompositionRows(f, design, texts);
    AddYarns(f, design, texts);
}

// The customer-edition composition holds a title field, the composition rows, the sixteen cost
// inputs as single fields and a seven-row "item" group. Unlike FillComposition, it adds no yarn
// list.
void FillCompositionMarlow(SheetFields &f, DesignData &design, const PrintOptions &, const SheetTexts &texts)
{
    UpdateComposition(design.document, design.mainData, design.guideBars);
    f.Add(QStringLiteral("CostInputTitle"), QStringLiteral("원가계산입력자료"));
    AddCompositionRows(f, design, texts);

    // The cost inputs as the cost window shows them.
    const CostData &cost = design.cost;
    // A table of name/value pairs keeps each field name beside its source and fixes the order in
    // which the fields are added. The names are plain ASCII, hence fromLatin1.
    const struct
    {
        const char *name;
        double value;
    } inputs[] = {
        {"ExchangeRate", cost.exchangeRate},
        {"WorkDays", cost.workDays},
        {"PolyLoss", cost.polyLoss},
        {"SpanLoss", cost.spanLoss},
        {"NylonLoss", cost.nylonLoss},
        {"PolyTreatLoss", cost.polyTreatLoss},
        {"SpanTreatLoss", cost.spanTreatLoss},
        {"NylonTreatLoss", cost.nylonTreatLoss},
        {"Capa", cost.capa},
        {"MachineCount", cost.machineCount},
        {"CmtPerMachine", cost.cmtPerMachine},
        {"RawLoss", cost.rawLoss},
        {"RawMargin", cost.rawMargin},
        {"TreatCost", cost.treatCost},
        {"TreatLoss", cost.treatLoss},
        {"TreatMargin", cost.treatMargin},
    };
    for (const auto &input : inputs)
        f.Add(QString::fromLatin1(input.name), GeneralNumber(input.value));
    SheetRowGroup items {QStringLiteral("item"), {}};
    // There are always exactly seven cost items. Each name gets its 1-based number in front, so
    // index 0 prints "(1) " followed by its decoded name.
    for (int i = 0; i < 7; ++i)
        items.rows.push_back({
            {QStringLiteral("Name"), QStringLiteral("(%1) ").arg(i + 1) + Decoded(cost.ItemName(i), texts)},
            {QStringLiteral("Amount"), GeneralNumber(cost.itemAmounts[static_cast<size_t>(i)])},
        });
    f.groups.push_back(std::move(items));
}

// The cost statement: ComputeCostSheet works out the figures, and CostSheetTexts::Make bundles the
// text inputs (cost texts, code page, today's date). CostSheetFields and CostYarnFields then
// supply names and texts that are copied unchanged into single fields and the "yarn" group.
void FillCost(SheetFields &f, DesignData &design, const PrintOptions &, const SheetTexts &texts)
{
    // The cost figures depend on the composition, so it is brought up to date before
    // ComputeCostSheet runs.
    UpdateComposition(design.document, design.mainData, design.guideBars);
    const CostSheet sheet = ComputeCostSheet(design.cost, design.document, design.mainData, design.simulation);
    const CostSheetTexts costTexts = CostSheetTexts::Make(texts.cost, design.mainData, design.metaData, design.cost,
                                                          design.document.yarns, texts.codePage, texts.today);
    for (const CostField &field : CostSheetFields(sheet, design.cost, costTexts))
        f.Add(field.name, field.text);
    SheetRowGroup yarns {QStringLiteral("yarn"), {}};
    // Each line from CostYarnFields becomes one row, field for field, in the order given.
    for (const std::vector<CostField> &line : CostYarnFields(sheet, costTexts)) {
        std::vector<SheetField> row;
        for (const CostField &field : line)
            row.push_back({field.name, field.text});
        yarns.rows.push_back(std::move(row));
    }
    f.groups.push_back(std::move(yarns));
}

} // namespace sheetfill

} // namespace wc
