/*
 * Turns filled sheet fields and pictures into printed pages. LayoutSheet wraps the fields and
 * language texts in a FieldReader and switches on the kind to one layout function. Each layout
 * builds a header, pushes headings, key-value blocks, tables, paragraphs and images into a
 * PageFlow in printing order, then returns what Finish produces. Fields are read by the names the
 * fill step gave them. Row groups such as "bar" and "page" become table lines or repeated blocks,
 * one per row. The composition, cost, course and run-in layouts come from
 * sheetlayout_production.cpp through the same switch.
 */
#include "printing/sheetlayout.h"

#include "printing/sheetlayout_internal.h"

namespace wc {

namespace sheetlayout {

QString FieldReader::Cell(const std::vector<SheetField> &row, const char *name)
{
    // This returns the first field with a matching name. A missing field gives an empty text, so
    // the table cell is blank rather than the lookup failing.
    for (const SheetField &field : row)
        if (field.name == QLatin1String(name))
            return field.text;
    return {};
}

TableBlock FieldReader::GroupTable(const char *group, const std::vector<GroupColumn> &columns) const
{
    TableBlock table;
    table.rowGroup = QString::fromLatin1(group);
    // Each column keeps its field name beside its heading, weight and alignment. This tells the
    // printed table which field fills that column.
    for (const GroupColumn &c : columns)
        table.columns.push_back({c.heading, c.weight, c.align, QString::fromLatin1(c.field)});
    // There is one table line per row of the group, with cells in column order. A group with no
    // rows yields a table with headings only.
    for (const std::vector<SheetField> &row : Rows(group)) {
        QStringList cells;
        for (const GroupColumn &c : columns)
            cells << Cell(row, c.field);
        table.rows.push_back(cells);
    }
    return table;
}

SheetHeader Header(SheetKind kind, const FieldReader &f, const QString &translatedTitle)
{
    SheetHeader header;
    header.title = SheetTitle(kind);
    // The subtitle is set only when the translated wording differs from the fixed title, so the
    // same words are never printed twice.
    if (translatedTitle != header.title)
        header.subtitle = translatedTitle;
    header.company = f.Value("Company");
    header.designName = f.Value("DesignName");
    header.date = f.Value("Date");
    return header;
}

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft;

// Each bar's chain in full, wrapped over the width: "L1  1-0/1-2//".
void ChainParagraphs(PageFlow &flow, const FieldReader &f)
{
    flow.Heading(f.Texts().Sheet(SheetLapping));
    const auto &rows = f.Rows("bar");
    // Paragraph keys count rows from 1, so the third bar's chain is keyed "bar 3 Chain".
    for (size_t r = 0; r < rows.size(); ++r)
        flow.Paragraph(FieldReader::Cell(rows[r], "Bar") + QStringLiteral("   ")
                           + FieldReader::Cell(rows[r], "Chain"),
                       9, false, QStringLiteral("bar %1 Chain").arg(r + 1));
    flow.Gap(3);
}

PrintedSheet LayoutLandscape(const FieldReader &f)
{
    const SheetTexts &t = f.Texts();
    SheetHeader header = Header(SheetKind::SimpleLandscape, f, t.Landscape(LandscapeTitle));
    // The landscape sheet names the design file in place of the design name.
    header.designName = f.Value("FileName");
    // This is the only layout that passes true as PageFlow's second argument; every other layout
    // passes false.
    PageFlow flow(header, true);
    auto L = [&t](LandscapeText n) { return t.Landscape(n); };
    flow.Boxes({
        {L(LandscapeTestPiece), {f.Pair(L(LandscapeArea), "TestArea"), f.Pair(L(LandscapeWeight), "TestWeight")}},
        {L(LandscapeFinished),
         {f.Pair(L(LandscapeWidth), "FinishedWidth"), f.Pair(L(LandscapeDensity), "FinishedWpi"),
          f.Pair(L(LandscapeWeight), "FinishedWeight"), f.Pair(L(LandscapeCourses), "FinishedCpc"),
          f.Pair(L(LandscapeShrinkRate), "ShrinkRate")}},
        {L(LandscapeGrey),
         {f.Pair(L(LandscapeWidth), "GreyWidth"), f.Pair(L(LandscapeDensity), "GreyGauge"),
          f.Pair(L(LandscapeWeight), "GreyWeight"), f.Pair(L(LandscapeCourses), "GreyCpc")}},
        {L(LandscapeMachine),
         {f.Pair(L(LandscapeMachineName), "MachineName"), f.Pair(L(LandscapeWidth), "MachineWidth"),
          f.Pair(L(LandscapeSpeed), "MachineSpeed"), f.Pair(L(LandscapeCourses), "MachineCpc"),
          f.Pair(L(LandscapeWeight), "MachineWeight"), f.Pair(L(LandscapeCutLength), "CutYards"),
          f.Pair(L(LandscapeTotalWeight), "TotalWeight"), f.Pair(L(LandscapeKnittingDate), "ProductionDate")}},
        {L(LandscapeDaily),
         {f.Pair(L(LandscapeSpeed), "DailySpeed"), f.Pair(L(LandscapeCourses), "DailyCpc"),
          f.Pair(L(LandscapeHours), "DailyHours"), f.Pair(L(LandscapeEfficiency), "DailyEfficiency"),
          f.Pair(L(LandscapeWidthCount), "DailyWidthCount"), f.Pair(L(LandscapeQuota), "DailyQuota")}},
    });
    flow.Table(f.GroupTable("bar",
                            {{L(LandscapeBar), "Bar", 0.6},
                             {L(LandscapeYarn), "Yarn", 2.4, kLeft},
                             {L(LandscapeEnds), "Ends", 0.9},
                             {L(LandscapeBeams), "Beams", 0.8},
                             {L(LandscapeArrangement), "Arrangement", 2, kLeft},
                             {L(LandscapeBarWeight), "Weight", 1},
                             {L(LandscapeBlend), "Blend", 1},
                             {L(LandscapeLength), "Length", 1},
                             {L(LandscapeMmRack), "MmRack", 1},
                             {L(LandscapeDenier), "Denier", 0.9}}));
    return flow.Finish();
}

PrintedSheet LayoutSimple(const FieldReader &f, const SheetPictures &pictures)
{
    const SheetTexts &t = f.Texts();
    PageFlow flow(Header(SheetKind::Simple, f, t.Sheet(SheetSimpleTitle)), false);
    // Only the first chart is printed here. When there are no charts a null image is passed, with
    // SheetChartTooLarge as the block's fallback text.
    const QImage chart = pictures.charts.empty() ? QImage() : pictures.charts.front();
    flow.Images({{t.Sheet(SheetSimulationPicture), pictures.simulation, true, t.Sheet(SheetNoPicture)},
                 {t.Sheet(SheetDesignPicture), chart, false, t.Sheet(SheetChartTooLarge)}},
                100);
    flow.KeyValues({f.Pair(t.Sheet(SheetYarnMaker), "YarnMaker"), f.Pair(t.Sheet(SheetUniqueCode), "UniqueCode"),
                    f.Pair(t.Sheet(SheetWaleDensity), "WaleDensity"),
                    f.Pair(t.Sheet(SheetCourseDensity), "CourseDensity"),
                    f.Pair(t.Sheet(SheetMachineType), "MachineType")},
                   2);
    flow.Paragraph(f.Value("DailyProduction"), 9.5, true, QStringLiteral("DailyProduction"));
    flow.Gap(3);
    // The Structure heading and paragraph are left out entirely when that field is empty.
    if (!f.Value("Structure").isEmpty()) {
        flow.Heading(t.Sheet(SheetStructure));
        flow.Paragraph(f.Value("Structure"), 9, false, QStringLiteral("Structure"));
        flow.Gap(3);
    }
    flow.Table(f.GroupTable("bar",
                            {{t.Sheet(SheetBar), "Bar", 0.5},
                             {t.Sheet(SheetThreading), "Threading", 2, kLeft},
                             {t.Sheet(SheetYarn), "Yarn", 3, kLeft}}));
    ChainParagraphs(flow, f);
    // The logo block is added only when a logo image exists.
    if (!pictures.logo.isNull())
        flow.Images({{t.Sheet(SheetLogo), pictures.logo, true, QString()}}, 30);
    return flow.Finish();
}

PrintedSheet LayoutSimulation(const FieldReader &f, const SheetPictures &pictures)
{
    const SheetTexts &t = f.Texts();
    // Passing the sheet's own title as the translated title means Header never sets a subtitle for
    // this sheet.
    PageFlow flow(Header(SheetKind::Simulation, f, SheetTitle(SheetKind::Simulation)), false);
    flow.Images({{t.Sheet(SheetSimulationPicture), pictures.simulation, true, t.Sheet(SheetNoPicture)}}, 150);
    auto S = [&t](SheetText n) { return t.Sheet(n); };
    flow.KeyValues({f.Pair(S(SheetFabricWidth), "FabricWidth"), f.Pair(S(SheetWalesPerInch), "Wpi"),
                    f.Pair(S(SheetCoursesPerCm), "Cpc"), f.Pair(S(SheetZoom), "Zoom"), f.Pair(S(SheetFuzz), "Fuzz"),
                    f.Pair(S(SheetBackView), "BackView"), f.Pair(S(SheetColourOnColour), "ColourOnColour"),
                    f.Pair(S(SheetBackground), "Background"), f.Pair(S(SheetEffect), "Effect"),
                    f.Pair(S(SheetIntensity), "Intensity"), f.Pair(S(SheetInvertShade), "InvertShade"),
                    f.Pair(S(SheetOptimisation), "Optimisation"), f.Pair(S(SheetRandomness), "Randomness"),
                    f.Pair(S(SheetRepeat), "Repeat"), f.Pair(S(SheetPictureSize), "PictureSize")},
                   2);
    return flow.Finish();
}

PrintedSheet LayoutDesign(const FieldReader &f, const SheetPictures &pictures)
{
    const SheetTexts &t = f.Texts();
    PageFlow flow(Header(SheetKind::Design, f, SheetTitle(SheetKind::Design)), false);
    auto S = [&t](SheetText n) { return t.Sheet(n); };
    // The design's key values are laid out in three columns, where the simple and simulation
    // sheets use two.
    flow.KeyValues({f.Pair(S(SheetBars), "Bars"), f.Pair(S(SheetCourses), "Courses"),
                    f.Pair(S(SheetGauge), "Gauge"), f.Pair(S(SheetCoursesPerCm), "Cpc"),
                    f.Pair(S(SheetWidth), "Width"), f.Pair(S(SheetCompleteNeedles), "CompleteNeedles"),
                    f.Pair(S(SheetMachine), "MachineName")},
                   3);
    flow.Paragraph(f.Value("DailyProduction"), 9.5, true, QStringLiteral("DailyProduction"));
    flow.Gap(3);
    flow.Table(f.GroupTable("bar",
                            {{S(SheetBar), "Bar", 0.6},
                             {S(SheetThreading), "Threading", 3, kLeft},
                             {S(SheetShift), "Shift", 0.7},
                             {S(SheetFormula), "Formula", 1},
                             {S(SheetMmRack), "MmRack", 1}}));
    ChainParagraphs(flow, f);
    const QImage chart = pictures.charts.empty() ? QImage() : pictures.charts.front();
    flow.TallImage({S(SheetChart), chart, false, S(SheetChartTooLarge)});
    return flow.Finish();
}

PrintedSheet LayoutDesignImage(const FieldReader &f, const SheetPictures &pictures)
{
    const SheetTexts &t = f.Texts();
    PageFlow flow(Header(SheetKind::DesignImage, f, SheetTitle(SheetKind::DesignImage)), false);
    const auto &pages = f.Rows("page");
    // Each page row gets its own page break and the chart with the same index. If there are fewer
    // charts than page rows, the remaining pages get a null image and the too-large fallback text.
    for (size_t i = 0; i < pages.size(); ++i) {
        flow.PageBreak();
        const QImage chart = i < pictures.charts.size() ? pictures.charts[i] : QImage();
        flow.TallImage({FieldReader::Cell(pages[i], "Bar"), chart, false, t.Sheet(SheetChartTooLarge)});
    }
    return flow.Finish();
}

} // namespace

} // namespace sheetlayout

PrintedSheet LayoutSheet(SheetKind kind, const SheetFields &fields, const SheetPictures &pictures,
                         const SheetTexts &texts)
{
    using namespace sheetlayout;
    const FieldReader f(fields, texts);
    // The switch names every kind. The empty sheet after it is returned only for a value outside
    // the enum.
    switch (kind) {
    case SheetKind::SimpleLandscape:
        return LayoutLandscape(f);
    case SheetKind::Simple:
        return LayoutSimple(f, pictures);
    case SheetKind::Simulation:
        return LayoutSimulation(f, pictures);
    case SheetKind::Design:
        return LayoutDesign(f, pictures);
    case SheetKind::DesignImage:
        return LayoutDesignImage(f, pictures);
    case SheetKind::Composition:
        return LayoutComposition(f);
    case SheetKind::CompositionMarlow:
        return LayoutCompositionMarlow(f);
    case SheetKind::Cost:
        return LayoutCost(f);
    case SheetKind::Course:
        return LayoutCourse(f);
    case SheetKind::MmRack:
        return LayoutMmRack(f);
    }
    return {};
}

} // namespace wc
