/*
 * Implements field lookup and the text dump of SheetFields, the choice and labelling of
 * design-image bars, a few helpers shared by the fillers, and FillSheet. FillSheet first adds the
 * four heading fields (Title, Company, DesignName, Date) and then hands the same SheetFields to
 * the filler for the sheet kind. The filler appends its own fields and groups after those
 * headings. Every sheet therefore begins with the same heading fields.
 */
#include "printing/sheetfields.h"

#include "lapping/designchart.h"
#include "printing/sheetfill_internal.h"
#include "shell/filenames.h"

#include <limits>

namespace wc {

// This is a linear search that returns the first field with the name, so a later duplicate is
// never reached.
QString SheetFields::Value(const QString &name) const
{
    for (const SheetField &field : fields)
        if (field.name == name)
            return field.text;
    return {};
}

const std::vector<std::vector<SheetField>> &SheetFields::Rows(const QString &group) const
{
    // A function-local static empty vector gives the no-match case a reference that stays valid
    // after the function returns.
    static const std::vector<std::vector<SheetField>> none;
    for (const SheetRowGroup &g : groups)
        if (g.name == group)
            return g.rows;
    return none;
}

QString SheetFields::Text() const
{
    QString text;
    for (const SheetField &field : fields)
        text += field.name + QLatin1Char('\t') + field.text + QLatin1Char('\n');
    // Row numbers are 1-based: the third row of group "bar" prints as "bar 3 <name><TAB><text>".
    for (const SheetRowGroup &group : groups)
        for (size_t r = 0; r < group.rows.size(); ++r)
            for (const SheetField &field : group.rows[r])
                text += QStringLiteral("%1 %2 %3\t%4\n").arg(group.name).arg(r + 1).arg(field.name, field.text);
    return text;
}

bool DesignImageBars(const PrintOptions &options, int32_t barCount, std::vector<int32_t> *bars)
{
    // The list is cleared first, so a false result never leaves bars from an earlier call.
    bars->clear();
    // Option 1 shows the chart as the window does, so it needs no bar and still succeeds.
    if (options.imageOption == 1)
        return true;
    if (options.imageOption == 2) {
        for (int32_t b = 0; b < barCount; ++b)
            bars->push_back(b);
        // A design without bars has nothing to print under option 2, so the result is false.
        return barCount > 0;
    }
    // Options 3..9 map to buttons 1..7. For example, option 5 is button 3, which a design with
    // only 2 bars rejects.
    const int32_t button = options.imageOption - 2;
    if (button < 1 || button > barCount)
        return false;
    bars->push_back(ChartBoxBar(button, barCount, options.barLabels == BarLabelMode::GuideBar));
    // A negative bar from ChartBoxBar also counts as failure.
    return bars->back() >= 0;
}

QString DesignImagePageLabel(int32_t bar, int32_t barCount, const PrintOptions &options, const SheetTexts &texts)
{
    // A negative bar stands for the design-window page.
    if (bar < 0)
        return texts.Sheet(SheetDesignWindow);
    // This reverses the button-to-bar mapping. With 4 bars, bar 3 is button 1 under guide-bar
    // numbering and button 4 under layer numbering.
    const int32_t button = options.barLabels == BarLabelMode::GuideBar ? barCount - bar : bar + 1;
    return BarButtonLabel(button, options.barLabels);
}

namespace sheetfill {

double Ratio(double a, double b)
{
    // Only a divisor of exactly 0 gives NaN; any other divisor, however small, is divided
    // normally.
    if (b == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return a / b;
}

QString Decoded(const std::string &bytes, const SheetTexts &texts)
{
    return texts.codePage.Decode(bytes);
}

QString BarName(int32_t bar)
{
    return BarShortLabel(bar);
}

void AddHeader(SheetFields &f, SheetKind kind, const DesignData &design, const SheetTexts &texts)
{
    f.Add(QStringLiteral("Title"), SheetTitle(kind));
    f.Add(QStringLiteral("Company"), Decoded(design.metaData.department, texts));
    f.Add(QStringLiteral("DesignName"), DesignName(Decoded(design.mainData.filePath, texts)));
    f.Add(QStringLiteral("Date"), texts.today.toString(QStringLiteral("yyyy.MM.dd")));
}

} // namespace sheetfill

SheetFields FillSheet(SheetKind kind, DesignData &design, const PrintOptions &options, const SheetTexts &texts)
{
    using namespace sheetfill;
    using Filler = void (*)(SheetFields &, DesignData &, const PrintOptions &, const SheetTexts &);
    // The table is indexed by the numeric value of SheetKind, so its order must match the
    // enumeration's order, one entry per kind.
    static const Filler fillers[kSheetKindCount] = {
        FillLandscape,         FillSimple, FillSimulation, FillDesign, FillDesignImage, FillComposition,
        FillCompositionMarlow, FillCost,   FillCourse,     FillMmRack,
    };
    SheetFields fields;
    // The headings go in before the filler runs, so they come first in the fields and in Text().
    AddHeader(fields, kind, design, texts);
    fillers[static_cast<size_t>(kind)](fields, design, options, texts);
    return fields;
}

} // namespace wc
