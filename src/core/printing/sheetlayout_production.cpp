// Layouts of the composition, cost, course and run-in sheets.
#include "printing/sheetlayout_internal.h"

#include "document/metadata.h"
#include "production/costsheet.h"

namespace wc {

namespace sheetlayout {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kRight = Qt::AlignRight;

// Builds the part shared by the composition and composition-marlow sheets: the per-row yarn table,
// the machine and finished totals table, and the daily production line.
void CompositionTables(PageFlow &flow, const FieldReader &f)
{
    const SheetTexts &t = f.Texts();
    auto S = [&t](SheetText n) { return t.Sheet(n); };
    flow.Table(f.GroupTable("row",
                            {{S(SheetBar), "Bar", 0.6},
                             {S(SheetYarn), "Yarn", 0.6},
                             {S(SheetSpec), "Spec", 2.4, kLeft},
                             {S(SheetUse), "Use", 0.8},
                             {S(SheetBeam), "Beam", 0.8},
                             {S(SheetTotal), "Total", 0.9},
                             {S(SheetMetersPerYard), "MetersPerYard", 1},
                             {S(SheetGramsPerYard), "GramsPerYard", 1},
                             {S(SheetRatio), "Ratio", 0.9},
                             {S(SheetMmRack), "MmRack", 1}}));
    // The totals table is built by hand, not from a row group. Its first column has a blank
    // heading and is wider, to hold the row labels.
    TableBlock totals;
    for (const auto &[heading, weight] :
         std::initializer_list<std::pair<QString, double>> {{QString(), 1.2},
                                                            {S(SheetGauge), 1},
                                                            {S(SheetCoursesPerCm), 1},
                                                            {S(SheetWidth), 1},
                                                            {S(SheetGramsPerYard), 1},
                                                            {S(SheetGramsPerSquareMetre), 1}})
        totals.columns.push_back({heading, weight, Qt::AlignHCenter, QString()});
    // Builds one totals line. The label cell has no field name. A null name prints "-" with an
    // empty field name. Cells and field names grow together, so cellFields stays aligned with the
    // cells.
    const auto row = [&f](const QString &label, std::initializer_list<const char *> names) {
        QStringList cells {label}, fields {QString()};
        for (const char *name : names) {
            cells << (name ? f.Value(name) : QStringLiteral("-"));
            fields << (name ? QString::fromLatin1(name) : QString());
        }
        return std::pair {cells, fields};
    };
    // The machine line and the finished line are added in that order. The finished line has no
    // grams-per-yard value, so that cell shows "-".
    for (const auto &[cells, fields] :
         {row(S(SheetMachine),
              {"MachineGauge", "MachineCpc", "MachineWidth", "GramsPerYard", "GreyPerSquareMetre"}),
          row(S(SheetFinished),
              {"FinishedWpi", "FinishedCpc", "FinishedWidth", nullptr, "FinishedPerSquareMetre"})}) {
        totals.rows.push_back(cells);
        totals.cellFields.push_back(fields);
    }
    flow.Table(totals);
    flow.Paragraph(f.Value("DailyProduction"), 9.5, true, QStringLiteral("DailyProduction"));
    flow.Gap(3);
}

} // namespace

PrintedSheet LayoutComposition(const FieldReader &f)
{
    const SheetTexts &t = f.Texts();
    auto S = [&t](SheetText n) { return t.Sheet(n); };
    PageFlow flow(Header(SheetKind::Composition, f, SheetTitle(SheetKind::Composition)), false);
    CompositionTables(flow, f);
    flow.Heading(S(SheetYarns));
    flow.Table(f.GroupTable("yarn",
                            {{S(SheetYarn), "Yarn", 0.6},
                             {S(SheetSpec), "Spec", 2.4, kLeft},
                             {S(SheetDenier), "Denier", 0.9},
                             {S(SheetFilaments), "Filaments", 0.9},
                             {S(SheetMaker), "Maker", 1.6, kLeft},
                             {S(SheetCode), "Code", 1.2, kLeft},
                             {S(SheetPrice), "Price", 1, kRight}}));
    return flow.Finish();
}

PrintedSheet LayoutCompositionMarlow(const FieldReader &f)
{
    const SheetTexts &t = f.Texts();
    PageFlow flow(Header(SheetKind::CompositionMarlow, f, t.Sheet(SheetMarlowTitle)), false);
    CompositionTables(flow, f);
    // The heading comes from the CostInputTitle field. When the language's wording differs, it is
    // appended in parentheses after two spaces, as "Title  (Wording)".
    QString heading = f.Value("CostInputTitle");
    if (t.Sheet(SheetMarlowCostInput) != heading)
        heading += QStringLiteral("  (") + t.Sheet(SheetMarlowCostInput) + QLatin1Char(')');
    flow.Heading(heading);
    // C(n) picks a cost-window caption by its number. The printed order below does not follow that
    // numbering, for example 1, 17, 5, 6.
    auto C = [&t](int n) { return t.CostWindow(n); };
    flow.KeyValues({f.Pair(C(1), "ExchangeRate"), f.Pair(C(17), "WorkDays"), f.Pair(C(5), "Capa"),
                    f.Pair(C(6), "MachineCount"), f.Pair(C(7), "CmtPerMachine"), f.Pair(C(2), "PolyLoss"),
                    f.Pair(C(4), "SpanLoss"), f.Pair(C(3), "NylonLoss"), f.Pair(C(13), "PolyTreatLoss"),
                    f.Pair(C(15), "SpanTreatLoss"), f.Pair(C(14), "NylonTreatLoss"), f.Pair(C(16), "RawLoss"),
                    f.Pair(C(8), "RawMargin"), f.Pair(C(18), "TreatCost"), f.Pair(C(9), "TreatLoss"),
                    f.Pair(C(10), "TreatMargin")},
                   2);
    // The item table has two columns, a name and an amount; the amount column has a blank heading.
    flow.Table(
        f.GroupTable("item", {{t.Sheet(SheetMonthlyCosts), "Name", 3, kLeft}, {QString(), "Amount", 1, kRight}}));
    return flow.Finish();
}

PrintedSheet LayoutCost(const FieldReader &f)
{
    const SheetTexts &t = f.Texts();
    // The captions as the cost window takes them: the language's, else the English wording.
    const CostSheetTexts costTexts
        = CostSheetTexts::Make(t.cost, MainData {}, MetaData {}, CostData {}, {}, t.codePage, t.today);
    auto P = [&costTexts](PrintCostText n) { return costTexts.captions[static_cast<size_t>(n)]; };
    SheetHeader header = Header(SheetKind::Cost, f, P(PrintCostTitle));
    // Company and date are replaced by the cost sheet's own qrlTC_ fields instead of the Company
    // and Date fields that Header used.
    header.company = f.Value("qrlTC_Company");
    header.date = f.Value("qrlTC_Date");
    PageFlow flow(header, false);
    // The time paragraph is added only when that field has text.
    if (!f.Value("qrlTC_Time").isEmpty())
        flow.Paragraph(f.Value("qrlTC_Time"), 10, false, QStringLiteral("qrlTC_Time"));
    flow.KeyValues({f.Pair({}, "qrlTC_ExchangeRate"), f.Pair({}, "qrlTC_UsePart"), f.Pair({}, "qrlTC_Code"),
                    f.Pair({}, "qrlTC_Name")},
                   2);

    TableBlock fabric;
    fabric.columns = {{QString(), 1, kLeft, {}},
                      {P(PrintCostRawFabric), 1, Qt::AlignHCenter, {}},
                      {P(PrintCostTreatedFabric), 1, Qt::AlignHCenter, {}}};
    // Each fabric line pairs a caption with its raw and treated fields. The ratio line has no raw
    // field, so its raw cell and raw field name are both empty.
    const struct
    {
        PrintCostText caption;
        const char *raw;
        const char *treated;
    } fabricRows[] = {
        {PrintCostWeight, "qrlTC_RawWeight2", "qrlTC_TreatWeight2"},
        {PrintCostWidth, "qrlTC_RawWidth2", "qrlTC_TreatWidth2"},
        {PrintCostGauge, "qrlTC_RawGauge2", "qrlTC_TreatGauge2"},
        {PrintCostCourses, "qrlTC_RawCourse2", "qrlTC_TreatCourse2"},
        {PrintCostRatio, nullptr, "qrlTC_Ratio2"},
    };
    for (const auto &r : fabricRows) {
        fabric.rows.push_back({P(r.caption), r.raw ? f.Value(r.raw) : QString(), f.Value(r.treated)});
        // The first entry of each cellFields line is empty because the caption column is not
        // filled from a field.
        fabric.cellFields.push_back(
            {QString(), r.raw ? QString::fromLatin1(r.raw) : QString(), QString::fromLatin1(r.treated)});
    }
    flow.Table(fabric);

    flow.Table(f.GroupTable("yarn",
                            {{P(PrintCostYarnName), "qrlTC_YarnName", 2.4, kLeft},
                             {P(PrintCostBlend), "qrlTC_Composition", 1, kRight},
                             {P(PrintCostNetWeight), "qrlTC_NetWeight", 1.2, kRight},
                             {P(PrintCostLoss), "qrlTC_Loss", 1, kRight},
                             {P(PrintCostTreatLossHeading), "qrlTC_TreatLoss", 1, kRight},
                             {P(PrintCostPricePerKg), "qrlTC_YarnCostPerKG", 1.1, kRight},
                             {P(PrintCostYarnCost), "qrlTC_YarnCost", 1.1, kRight},
                             {P(PrintCostDollars), "qrlTC_YarnCostUS", 1, kRight}}));

    flow.KeyValues({f.Pair({}, "qrlTC_CAPA"), f.Pair({}, "qrlTC_MachineCount"), f.Pair({}, "qrlTC_CMT_Machine")},
                   3);

    TableBlock lines;
    lines.columns = {{QString(), 3, kLeft, {}},
                     {QString(), 1.2, kRight, {}},
                     {P(PrintCostLocal), 1.4, kRight, {}},
                     {P(PrintCostDollars), 1.2, kRight, {}},
                     {P(PrintCostShare), 0.8, kRight, {}}};
    // A cost line: its key (a caption, or a field that holds its caption), an optional amount, and its
    // local, dollar and share fields.
    auto line = [&](const QString &key, const QString &keyField, const QString &amountField, const QString &local,
                    const QString &us, const QString &share) {
        // When keyField is set, the caption is read from that field; otherwise key is printed as
        // given. Empty names give blank cells, and the name list is stored so cellFields lines up
        // with the cells.
        const QStringList names {keyField, amountField, local, us, share};
        QStringList cells {keyField.isEmpty() ? key : f.Value(keyField.toLatin1().constData())};
        for (qsizetype i = 1; i < names.size(); ++i)
            cells << (names[i].isEmpty() ? QString() : f.Value(names[i].toLatin1().constData()));
        lines.rows.push_back(cells);
        lines.cellFields.push_back(names);
    };
    auto named = [&](PrintCostText caption, const QString &stem, const QString &ratio) {
        // A named line takes its caption from the language texts and derives its dollar field by
        // adding "US" to the stem, for example qrlTC_RawCost2 and qrlTC_RawCost2US. It has no
        // amount cell.
        line(P(caption), {}, {}, stem, stem + QStringLiteral("US"), ratio);
    };
    named(PrintCostTotalYarnCost, QStringLiteral("qrlTC_TotalYarnCost2"),
          QStringLiteral("qrlTC_TotalYarnCostRatio"));
    named(PrintCostKnittingFee, QStringLiteral("qrlTC_ProductionCost2"),
          QStringLiteral("qrlTC_ProductionCostRatio"));
    // There are seven numbered lines. For i = 3 these are caption field qrlTC_data3, amount
    // qrlTC_value3, local qrlTC_value3KR, dollars qrlTC_value3US and share qrlTC_data3Ratio.
    for (int i = 1; i <= 7; ++i) {
        const QString n = QString::number(i);
        line({}, QStringLiteral("qrlTC_data") + n, QStringLiteral("qrlTC_value") + n,
             QStringLiteral("qrlTC_value%1KR").arg(i), QStringLiteral("qrlTC_value%1US").arg(i),
             QStringLiteral("qrlTC_data%1Ratio").arg(i));
    }
    // Loss and margin lines read their caption from the field ending in 1 and their figures from
    // the fields ending in 2. Lines print in call order.
    line({}, QStringLiteral("qrlTC_RawLoss1"), {}, QStringLiteral("qrlTC_RawLoss2"),
         QStringLiteral("qrlTC_RawLoss2US"), QStringLiteral("qrlTC_RawLossRatio"));
    named(PrintCostRawCost, QStringLiteral("qrlTC_RawCost2"), QStringLiteral("qrlTC_RawCostRatio"));
    line({}, QStringLiteral("qrlTC_RawMargin1"), {}, QStringLiteral("qrlTC_RawMargin2"),
         QStringLiteral("qrlTC_RawMargin2US"), QStringLiteral("qrlTC_RawMarginRatio"));
    named(PrintCostRawPrice, QStringLiteral("qrlTC_RawPrice2"), QStringLiteral("qrlTC_RawPriceRatio"));
    named(PrintCostTreatFee, QStringLiteral("qrlTC_TreatFee2"), QStringLiteral("qrlTC_TreatFeeRatio"));
    line({}, QStringLiteral("qrlTC_TreatLoss1"), {}, QStringLiteral("qrlTC_TreatLoss2"),
         QStringLiteral("qrlTC_TreatLoss2US"), QStringLiteral("qrlTC_TreatLossRatio"));
    named(PrintCostTreatCost, QStringLiteral("qrlTC_TreatCost2"), QStringLiteral("qrlTC_TreatCostRatio"));
    named(PrintCostTreatedCost, QStringLiteral("qrlTC_TotalTreatCost2"),
          QStringLiteral("qrlTC_TotalTreatCostRatio"));
    line({}, QStringLiteral("qrlTC_TreatMargin1"), {}, QStringLiteral("qrlTC_TreatMargin2"),
         QStringLiteral("qrlTC_TreatMargin2US"), QStringLiteral("qrlTC_TreatMarginRatio"));
    named(PrintCostTreatedPrice, QStringLiteral("qrlTC_TreatPrice2"), QStringLiteral("qrlTC_TreatPriceRatio"));
    flow.Table(lines);
    return flow.Finish();
}

PrintedSheet LayoutCourse(const FieldReader &f)
{
    PageFlow flow(Header(SheetKind::Course, f, SheetTitle(SheetKind::Course)), false);
    flow.Paragraph(f.Value("Form"), 9, true, QStringLiteral("Form"));
    flow.Gap(2);
    const auto &bars = f.Rows("bar");
    for (size_t r = 0; r < bars.size(); ++r) {
        // Each bar's heading is its name, followed by the total in parentheses after three spaces
        // when a total exists.
        const QString total = FieldReader::Cell(bars[r], "Total");
        flow.Heading(FieldReader::Cell(bars[r], "Bar")
                     + (total.isEmpty() ? QString() : QStringLiteral("   (") + total + QLatin1Char(')')));
        const QString text = FieldReader::Cell(bars[r], "Text");
        // An empty lapping text is printed as "-". The paragraph key counts bars from 1, as in
        // "bar 2 Text".
        flow.Paragraph(text.isEmpty() ? QStringLiteral("-") : text, 9, false,
                       QStringLiteral("bar %1 Text").arg(r + 1));
        flow.Gap(2);
    }
    return flow.Finish();
}

PrintedSheet LayoutMmRack(const FieldReader &f)
{
    const SheetTexts &t = f.Texts();
    PageFlow flow(Header(SheetKind::MmRack, f, SheetTitle(SheetKind::MmRack)), false);
    const auto &ranges = f.Rows("range");
    size_t r = 0;
    // Consecutive rows with the same bar name are gathered under one heading, which relies on
    // FillMmRack emitting each bar's ranges together. A bar with no ranges gets no heading.
    while (r < ranges.size()) {
        const QString bar = FieldReader::Cell(ranges[r], "Bar");
        QStringList lines, fields;
        for (; r < ranges.size() && FieldReader::Cell(ranges[r], "Bar") == bar; ++r) {
            lines << FieldReader::Cell(ranges[r], "Range");
            // Keys use the row's position in the whole group, not within the bar. If the first bar
            // has three ranges, the next bar's first line is keyed "range 4 Range".
            fields << QStringLiteral("range %1 Range").arg(r + 1);
        }
        flow.Heading(bar + QStringLiteral("   ") + t.Sheet(SheetRunIn));
        flow.Lines(lines, 4, fields);
    }
    return flow.Finish();
}

} // namespace sheetlayout

} // namespace wc
