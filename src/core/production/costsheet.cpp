/*
 * Turns cost inputs and a knitted design into a finished-fabric cost statement. ComputeCostSheet
 * merges the design's yarn uses per yarn, prices each yarn with its material losses and the
 * finished-to-grey course ratio, and passes the yarn total to ComputeCostLines. That function
 * chains production cost through raw and finishing costs, margins and prices. CostSheetTexts
 * gathers the captions and decoded names; CostSheetFields and CostYarnFields render sheet, inputs
 * and texts into named text fields, which CostSheetJson and CostSheetText serialise. Undefined
 * quantities are carried as NaN and print as "-".
 */
#include "production/costsheet.h"

#include "lapping/runinreport.h"
#include "production/yarncompositiondata.h"
#include "shell/codepage.h"
#include "shell/displaytext.h"
#include "shell/filenames.h"
#include "shell/stringtable.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace wc {

namespace {

// NaN marks a value that cannot be computed, and every formatter below prints any non-finite value
// as "-".
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kCentimetresPerInch = 0.3937007874015748; // 1 / 2.54

// a / b, NaN when b is 0 or the result is not finite.
double Divide(double a, double b)
{
    // A zero divisor gives NaN rather than infinity, and so does an overflowing quotient:
    // Divide(1, 0) and Divide(1e308, 1e-10) both give NaN.
    if (b == 0)
        return kNaN;
    const double q = a / b;
    return std::isfinite(q) ? q : kNaN;
}

// The English wording of the captions, used where the language file has none.
const char *const kEnglishCaptions[PrintCostTextCount] = {
    "Finished Fabric Cost Statement (Estimate)",
    "Exchange Rate :",
    "Department :",
    "Fabric Code :",
    "Design :",
    "Machine Count",
    "CMT / Machine",
    "C) Knitting Loss (A+B) x",
    "E) Finishing Loss (Raw Price + D) x",
    "A) Total Yarn Cost",
    "B) Knitting Fee",
    "Raw Fabric Cost (A+B+C)",
    "Raw Fabric Selling Price",
    "D) Finishing Fee",
    "Finishing Cost (D+E)",
    "Finished Fabric Cost",
    "Finished Fabric Selling Price",
    "Share (%)",
    "Yarn",
    "Blend (%)",
    "Net Weight (g/m)",
    "Knitting Loss (%)",
    "Finishing Loss (%)",
    "Price / kg",
    "Yarn Cost",
    "US$",
    "Raw Fabric",
    "Finished Fabric",
    "Weight",
    "Shrinkage",
    "Width",
    "Gauge",
    "Courses",
    "Local",
};

QString Money(double value)
{
    // Local money is rounded to ten significant digits, then printed with three decimals.
    return CostNumber(value, 3, 10);
}

QString DollarText(double value)
{
    // Dollar amounts are rounded to eight significant digits, then printed with four decimals.
    return CostNumber(value, 4, 8);
}

} // namespace

double CostLines::Share(double value) const
{
    // The result is the value's percentage of the finished selling price. A non-positive price is
    // replaced by 1, which makes the share 100 times the value; a price of 200 and a value of 50
    // give 25.
    const double q = treatedPrice > 0 ? treatedPrice : 1.0;
    return Divide(100.0, q) * value;
}

CostLines ComputeCostLines(double totalYarnCost, const CostData &cost)
{
    CostLines c;
    c.totalYarnCost = totalYarnCost;
    double amounts = 0;
    for (size_t i = 0; i < c.itemPerUnit.size(); ++i) {
        // Each divisor on its own, as the sheet divides: a 0 anywhere leaves the value undefined.
        c.itemPerUnit[i] = Divide(Divide(Divide(cost.itemAmounts[i], cost.capa), cost.workDays), cost.machineCount);
        // The production cost divides this sum of raw amounts once by the same three divisors used
        // for each item.
        amounts += cost.itemAmounts[i];
    }
    c.productionCost = Divide(Divide(Divide(amounts, cost.capa), cost.workDays), cost.machineCount);
    // Worked chain with production 100, yarn 300, rawLoss 3 and rawMargin 5: knitted 400, rawLoss
    // 12, rawCost 412, rawMargin 20.6, rawPrice 432.6.
    const double knitted = c.productionCost + c.totalYarnCost;
    c.rawLoss = knitted * cost.rawLoss * 0.01;
    c.rawCost = (1 + cost.rawLoss * 0.01) * knitted;
    c.rawMargin = c.rawCost * cost.rawMargin * 0.01;
    c.rawPrice = c.rawCost * (1 + cost.rawMargin * 0.01);
    c.treatFee = cost.treatCost;
    // The finishing loss applies to raw price plus fee. With fee 50 and treatLoss 3: (432.6 + 50)
    // × 0.03 = 14.478, so treatCost is 64.478 and treatedCost is 497.078.
    c.treatLoss = (c.rawPrice + cost.treatCost) * cost.treatLoss * 0.01;
    c.treatCost = c.treatLoss + cost.treatCost;
    c.treatedCost = (1 + cost.treatLoss * 0.01) * (c.rawPrice + cost.treatCost);
    c.treatMargin = c.treatedCost * cost.treatMargin * 0.01;
    // With treatMargin 5, the margin is 24.8539 and the finished price is 521.9319; this price is
    // the base of every share.
    c.treatedPrice = c.treatedCost * (1 + cost.treatMargin * 0.01);
    return c;
}

void MaterialLosses(const CostData &cost, uint8_t material, double *loss, double *treatLoss)
{
    // Polyester and spandex have their own losses; every other material code, unknown ones
    // included, takes the nylon losses.
    switch (static_cast<YarnMaterial>(material)) {
    case YarnMaterial::Polyester:
        *loss = cost.polyLoss;
        *treatLoss = cost.polyTreatLoss;
        break;
    case YarnMaterial::Spandex:
        *loss = cost.spanLoss;
        *treatLoss = cost.spanTreatLoss;
        break;
    default:
        *loss = cost.nylonLoss;
        *treatLoss = cost.nylonTreatLoss;
        break;
    }
}

double CostSheet::Dollars(double local) const
{
    // A zero exchange rate gives NaN, so every dollar figure prints as "-".
    return Divide(local, exchangeRate);
}

namespace {

// Merges the rows per yarn (yarns in index order) and orders the lines by blend, the higher yarn index
// first among equal blends.
std::vector<CostYarnLine> MergeYarnLines(const TexLayer &document)
{
    std::vector<CostYarnLine> lines;
    for (size_t y = 0; y < document.yarns.size(); ++y) {
        CostYarnLine line;
        line.yarnIndex = static_cast<int32_t>(y);
        bool used = false;
        // A yarn with no use rows gets no line; several rows of one yarn add up their weights and
        // ratios.
        for (const YarnUse &row : document.yarnUses)
            if (row.yarnIndex == line.yarnIndex) {
                used = true;
                line.gramsPerYard += row.gramsPerYard;
                line.ratio += row.ratio;
            }
        if (used)
            lines.push_back(line);
    }
    // Higher blend comes first, and ties put the higher index first. Ratios 40 for yarn 0, 40 for
    // yarn 2 and 20 for yarn 1 sort as yarn 2, yarn 0, yarn 1.
    std::stable_sort(lines.begin(), lines.end(), [](const CostYarnLine &a, const CostYarnLine &b) {
        return a.ratio != b.ratio ? a.ratio > b.ratio : a.yarnIndex > b.yarnIndex;
    });
    return lines;
}

} // namespace

CostSheet ComputeCostSheet(const CostData &cost, const TexLayer &document, const MainData &machine,
                           const SimulationSettings &finished)
{
    CostSheet s;
    // cr holds the grey courses per cm from the machine, and cf holds the finished courses per cm
    // from the finishing settings.
    const double cr = machine.coursesPerCm;
    const double cf = finished.cpc;
    s.exchangeRate = cost.exchangeRate;
    s.weightPerYard = CompositionWeightPerYard(document.yarnUses);
    s.rawWeight = s.weightPerYard * kYardsPerMetre;
    // Grams per metre of finished fabric: its metre holds Cf / Cr times the courses of a grey metre.
    const double finishedPerGrey = Divide(cf, cr);
    // With Cr 20 and Cf 25, finishedPerGrey is 1.25: 100 g/m grey becomes 125 g/m finished, and
    // the shrink ratio is 80 %. A zero Cr or Cf makes both NaN.
    s.treatWeight = s.rawWeight * finishedPerGrey;
    s.shrinkRatio = Divide(cr, cf) * 100;
    s.rawWidth = machine.width;
    s.treatWidth = finished.fabricWidth;
    // Per-inch gauges are multiplied by 1/2.54 to give per-cm values: 28 per inch gives about
    // 11.02 per cm.
    s.rawGauge = machine.gauge * kCentimetresPerInch;
    s.treatGauge = finished.wpi * kCentimetresPerInch;
    s.rawCourses = cr;
    s.treatCourses = cf;

    double totalYarnCost = 0;
    s.yarns = MergeYarnLines(document);
    for (CostYarnLine &line : s.yarns) {
        // yarnIndex comes from MergeYarnLines, which only produces indices below yarns.size().
        const Yarn &yarn = document.yarns[static_cast<size_t>(line.yarnIndex)];
        MaterialLosses(cost, yarn.material, &line.loss, &line.treatLoss);
        // The yarn's extraValue serves as its price per kg.
        line.pricePerKg = yarn.extraValue;
        // Net weight is the yarn's blend percentage of the finished weight per metre.
        line.netWeight = s.treatWeight * line.ratio * 0.01;
        // The grams per yard are converted to grams per finished metre and priced at price per kg
        // / 1000. The result is then raised first by the knitting loss and then by the finishing
        // loss.
        line.cost = (1 + line.loss * 0.01)
            * (line.gramsPerYard * kYardsPerMetre * finishedPerGrey * line.pricePerKg * 0.001)
            * (1 + line.treatLoss * 0.01);
        totalYarnCost += line.cost;
    }
    s.lines = ComputeCostLines(totalYarnCost, cost);
    return s;
}

CostSheetTexts CostSheetTexts::Make(const TStringTable &printCost, const MainData &machine, const MetaData &meta,
                                    const CostData &cost, const std::vector<Yarn> &yarns, const CodePage &codePage,
                                    const QDate &today)
{
    CostSheetTexts t;
    // Each caption prefers the language table; an empty entry falls back to the English wording at
    // the same index.
    for (int i = 0; i < PrintCostTextCount; ++i) {
        const QString text = printCost.Get(i);
        t.captions[static_cast<size_t>(i)] = text.isEmpty() ? QString::fromLatin1(kEnglishCaptions[i]) : text;
    }
    t.productionDate = codePage.Decode(meta.productionDate);
    t.department = codePage.Decode(meta.department);
    t.fabricCode = codePage.Decode(machine.fabricCode);
    t.designName = DesignName(codePage.Decode(machine.filePath));
    for (size_t i = 0; i < t.itemNames.size(); ++i)
        t.itemNames[i] = codePage.Decode(cost.ItemName(static_cast<int>(i)));
    for (const Yarn &yarn : yarns)
        t.yarnNames.push_back(codePage.Decode(YarnText(yarn.spec)));
    t.today = today;
    return t;
}

QString CostNumber(double value, int decimals, int precision)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    // At most `precision` significant digits, then `decimals` decimals with grouped thousands.
    const double rounded = QString::number(value, 'e', std::max(precision - 1, 0)).toDouble() + 0.0;
    // A fixed US English locale gives comma grouping and a dot decimal point whatever the user's
    // locale.
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    QString text = locale.toString(rounded, 'f', decimals);
    // No "-0.000": a value that rounds to zero shows as zero.
    if (text.startsWith(QLatin1Char('-')) && text.count(QRegularExpression(QStringLiteral("[1-9]"))) == 0)
        text.remove(0, 1);
    return text;
}

QString GeneralNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    // Prints in shortest form with up to 15 significant digits: 23.5 prints "23.5" and 1200 prints
    // "1200"; adding 0.0 avoids "-0".
    return QString::number(value + 0.0, 'g', 15);
}

QString SharePercent(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    // Rounds half up by adding 0.5 and truncating: 24.5 gives "25%" and 24.4 gives "24%".
    // Negatives move toward zero after the shift, so -0.7 gives "0%".
    return QString::number(std::trunc(value + 0.5) + 0.0, 'f', 0) + QLatin1Char('%');
}

std::vector<CostField> CostSheetFields(const CostSheet &sheet, const CostData &cost, const CostSheetTexts &texts)
{
    const CostLines &c = sheet.lines;
    auto caption = [&](PrintCostText n) { return texts.captions[static_cast<size_t>(n)]; };
    // Fields come out in a fixed order, each as a name and its finished text; CostSheetJson and
    // CostSheetText keep that order.
    std::vector<CostField> f;
    auto add = [&f](const QString &name, const QString &text) { f.push_back({name, text}); };

    // Headings.
    add(QStringLiteral("qrlTC_Time"),
        texts.productionDate.isEmpty() ? QString() : QLatin1Char('(') + texts.productionDate + QLatin1Char(')'));
    add(QStringLiteral("qrlTC_ExchangeRate"),
        caption(PrintCostExchangeRate) + QLatin1Char(' ') + GeneralNumber(cost.exchangeRate));
    add(QStringLiteral("qrlTC_UsePart"), caption(PrintCostUsePart) + QLatin1Char(' ') + texts.department);
    add(QStringLiteral("qrlTC_Code"), caption(PrintCostCode) + QLatin1Char(' ') + texts.fabricCode);
    add(QStringLiteral("qrlTC_Name"), caption(PrintCostName) + QLatin1Char(' ') + texts.designName);
    // The date label is fixed English text, not taken from the captions.
    add(QStringLiteral("qrlTC_Date"),
        QStringLiteral("Date : ") + texts.today.toString(QStringLiteral("yyyy.MM.dd")));
    // The company field shows the department text again.
    add(QStringLiteral("qrlTC_Company"), texts.department);
    // Weights print with two decimals after rounding to eight significant digits.
    add(QStringLiteral("qrlTC_RawWeight2"), CostNumber(sheet.rawWeight, 2, 8) + QStringLiteral(" g/m"));
    add(QStringLiteral("qrlTC_TreatWeight2"), CostNumber(sheet.treatWeight, 2, 8) + QStringLiteral(" g/m"));
    add(QStringLiteral("qrlTC_Ratio2"), CostNumber(sheet.shrinkRatio, 1, 8) + QStringLiteral(" %"));
    add(QStringLiteral("qrlTC_RawWidth2"), ShownNumber(sheet.rawWidth) + QLatin1Char('"'));
    add(QStringLiteral("qrlTC_TreatWidth2"), ShownNumber(sheet.treatWidth) + QLatin1Char('"'));
    add(QStringLiteral("qrlTC_RawGauge2"), ShownNumber(sheet.rawGauge) + QStringLiteral(" W/cm"));
    add(QStringLiteral("qrlTC_TreatGauge2"), ShownNumber(sheet.treatGauge) + QStringLiteral(" W/cm"));
    add(QStringLiteral("qrlTC_RawCourse2"), ShownNumber(sheet.rawCourses) + QStringLiteral(" C/cm"));
    add(QStringLiteral("qrlTC_TreatCourse2"), ShownNumber(sheet.treatCourses) + QStringLiteral(" C/cm"));

    // A line's local amount, its dollars and its share.
    auto line = [&](const QString &name, const QString &usName, const QString &ratioName, double value) {
        // Each line adds three fields, or two when usName is empty, all formatted from the same
        // local value.
        add(name, Money(value));
        if (!usName.isEmpty())
            add(usName, DollarText(sheet.Dollars(value)));
        add(ratioName, SharePercent(c.Share(value)));
    };
    line(QStringLiteral("qrlTC_TotalYarnCost2"), QStringLiteral("qrlTC_TotalYarnCost2US"),
         QStringLiteral("qrlTC_TotalYarnCostRatio"), c.totalYarnCost);
    add(QStringLiteral("qrlTC_CAPA"), QStringLiteral("( ") + GeneralNumber(cost.capa) + QStringLiteral(" CAPA )"));
    add(QStringLiteral("qrlTC_MachineCount"),
        caption(PrintCostMachineCount) + QStringLiteral("  ") + GeneralNumber(cost.machineCount));
    add(QStringLiteral("qrlTC_CMT_Machine"),
        caption(PrintCostCmtMachine) + QStringLiteral("  ") + CostNumber(cost.cmtPerMachine, 0, 10));
    // Only items 1 to 7 get fields. Names and numbers are 1-based, while itemNames, itemAmounts
    // and itemPerUnit are read at i - 1.
    for (int i = 1; i <= 7; ++i) {
        const auto k = static_cast<size_t>(i - 1);
        const QString n = QString::number(i);
        add(QStringLiteral("qrlTC_data") + n, QLatin1Char('(') + n + QStringLiteral(") ") + texts.itemNames[k]);
        add(QStringLiteral("qrlTC_value") + n, CostNumber(cost.itemAmounts[k], 0, 10));
        add(QStringLiteral("qrlTC_value") + n + QStringLiteral("KR"), Money(c.itemPerUnit[k]));
        add(QStringLiteral("qrlTC_value") + n + QStringLiteral("US"), DollarText(sheet.Dollars(c.itemPerUnit[k])));
        add(QStringLiteral("qrlTC_data") + n + QStringLiteral("Ratio"), SharePercent(c.Share(c.itemPerUnit[k])));
    }
    line(QStringLiteral("qrlTC_ProductionCost2"), QStringLiteral("qrlTC_ProductionCost2US"),
         QStringLiteral("qrlTC_ProductionCostRatio"), c.productionCost);
    add(QStringLiteral("qrlTC_RawLoss1"),
        caption(PrintCostRawLoss) + QLatin1Char(' ') + GeneralNumber(cost.rawLoss) + QLatin1Char('%'));
    line(QStringLiteral("qrlTC_RawLoss2"), QStringLiteral("qrlTC_RawLoss2US"), QStringLiteral("qrlTC_RawLossRatio"),
         c.rawLoss);
    line(QStringLiteral("qrlTC_RawCost2"), QStringLiteral("qrlTC_RawCost2US"), QStringLiteral("qrlTC_RawCostRatio"),
         c.rawCost);
    // The margin label is fixed text, not taken from the captions.
    add(QStringLiteral("qrlTC_RawMargin1"),
        QStringLiteral("MARGIN     ") + GeneralNumber(cost.rawMargin) + QLatin1Char('%'));
    line(QStringLiteral("qrlTC_RawMargin2"), QStringLiteral("qrlTC_RawMargin2US"),
         QStringLiteral("qrlTC_RawMarginRatio"), c.rawMargin);
    line(QStringLiteral("qrlTC_RawPrice2"), QStringLiteral("qrlTC_RawPrice2US"),
         QStringLiteral("qrlTC_RawPriceRatio"), c.rawPrice);
    line(QStringLiteral("qrlTC_TreatFee2"), QStringLiteral("qrlTC_TreatFee2US"),
         QStringLiteral("qrlTC_TreatFeeRatio"), c.treatFee);
    add(QStringLiteral("qrlTC_TreatLoss1"),
        caption(PrintCostTreatLoss) + QLatin1Char(' ') + GeneralNumber(cost.treatLoss) + QLatin1Char('%'));
    line(QStringLiteral("qrlTC_TreatLoss2"), QStringLiteral("qrlTC_TreatLoss2US"),
         QStringLiteral("qrlTC_TreatLossRatio"), c.treatLoss);
    line(QStringLiteral("qrlTC_TreatCost2"), QStringLiteral("qrlTC_TreatCost2US"),
         QStringLiteral("qrlTC_TreatCostRatio"), c.treatCost);
    line(QStringLiteral("qrlTC_TotalTreatCost2"), QStringLiteral("qrlTC_TotalTreatCost2US"),
         QStringLiteral("qrlTC_TotalTreatCostRatio"), c.treatedCost);
    add(QStringLiteral("qrlTC_TreatMargin1"),
        QStringLiteral("MARGIN     ") + GeneralNumber(cost.treatMargin) + QLatin1Char('%'));
    line(QStringLiteral("qrlTC_TreatMargin2"), QStringLiteral("qrlTC_TreatMargin2US"),
         QStringLiteral("qrlTC_TreatMarginRatio"), c.treatMargin);
    line(QStringLiteral("qrlTC_TreatPrice2"), QStringLiteral("qrlTC_TreatPrice2US"),
         QStringLiteral("qrlTC_TreatPriceRatio"), c.treatedPrice);
    return f;
}

std::vector<std::vector<CostField>> CostYarnFields(const CostSheet &sheet, const CostSheetTexts &texts)
{
    std::vector<std::vector<CostField>> lines;
    for (const CostYarnLine &y : sheet.yarns) {
        // A yarn index past the name list gives an empty name instead of reading beyond it.
        const auto index = static_cast<size_t>(y.yarnIndex);
        lines.push_back({
            {QStringLiteral("qrlTC_YarnName"), index < texts.yarnNames.size() ? texts.yarnNames[index] : QString()},
            {QStringLiteral("qrlTC_Composition"), CostNumber(y.ratio, 2, 8)},
            {QStringLiteral("qrlTC_NetWeight"), CostNumber(y.netWeight, 2, 8)},
            {QStringLiteral("qrlTC_Loss"), GeneralNumber(y.loss)},
            {QStringLiteral("qrlTC_TreatLoss"), GeneralNumber(y.treatLoss)},
            {QStringLiteral("qrlTC_YarnCostPerKG"), CostNumber(y.pricePerKg, 2, 8)},
            {QStringLiteral("qrlTC_YarnCost"), CostNumber(y.cost, 3, 8)},
            {QStringLiteral("qrlTC_YarnCostUS"), CostNumber(sheet.Dollars(y.cost), 4, 8)},
        });
    }
    return lines;
}

namespace {

QString JsonFields(const std::vector<CostField> &fields)
{
    QStringList members;
    for (const CostField &field : fields)
        members << JsonString(field.name) + QStringLiteral(": ") + JsonString(field.text);
    // Each member is a quoted name and a quoted text, in field order.
    return QLatin1Char('{') + members.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

QString CostSheetJson(const CostSheet &sheet, const CostData &cost, const CostSheetTexts &texts)
{
    QStringList yarns;
    for (const std::vector<CostField> &line : CostYarnFields(sheet, texts))
        yarns << JsonFields(line);
    const CostLines &c = sheet.lines;
    // Unformatted reals are written next to the text fields, so a reader gets the numbers without
    // the sheet's rounding.
    const struct
    {
        const char *name;
        double value;
    } values[] = {
        {"weightPerYard", sheet.weightPerYard},
        {"totalYarnCost", c.totalYarnCost},
        {"productionCost", c.productionCost},
        {"rawCost", c.rawCost},
        {"rawPrice", c.rawPrice},
        {"treatedCost", c.treatedCost},
        {"treatedPrice", c.treatedPrice},
    };
    QStringList members;
    for (const auto &v : values)
        members << JsonString(QString::fromLatin1(v.name)) + QStringLiteral(": ") + JsonReal(v.value);
    // The shape is {"fields": {...}, "yarns": [{...}, ...], "values": {...}}, ended by a newline.
    return QStringLiteral("{\"fields\": ") + JsonFields(CostSheetFields(sheet, cost, texts))
        + QStringLiteral(", \"yarns\": [") + yarns.join(QStringLiteral(", ")) + QStringLiteral("], \"values\": {")
        + members.join(QStringLiteral(", ")) + QStringLiteral("}}\n");
}

QString CostSheetText(const CostSheet &sheet, const CostData &cost, const CostSheetTexts &texts)
{
    QString text;
    for (const CostField &field : CostSheetFields(sheet, cost, texts))
        text += field.name + QLatin1Char('\t') + field.text + QLatin1Char('\n');
    const auto lines = CostYarnFields(sheet, texts);
    // Every yarn line repeats the same field names, so each field gets a 1-based "yarn N " prefix
    // to keep lines apart.
    for (size_t i = 0; i < lines.size(); ++i)
        for (const CostField &field : lines[i])
            text += QStringLiteral("yarn %1 ").arg(i + 1) + field.name + QLatin1Char('\t') + field.text
                + QLatin1Char('\n');
    return text;
}

} // namespace wc
