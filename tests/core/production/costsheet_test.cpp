/*
 * Checks how a fabric cost sheet is worked out and printed. ComputeCostLines carries a total yarn
 * cost through knitting loss, margin, treatment loss and margin; ComputeCostSheet first derives
 * that total from a design's yarn uses and the machine and finished settings. CostSheetFields and
 * CostYarnFields then turn a sheet into named "qrlTC_" texts, which FieldMap collects so single
 * fields can be checked. Further tests cover the number formats, the dash shown for every value
 * whose divisor is zero, the JSON form, and how typed item names are cut to fit their byte store
 * in a code page.
 */
#include "production/costsheet.h"

#include "shell/codepage.h"
#include "shell/stringtable.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace wc {
namespace {

// A repeated field name keeps its last text. Lookups through at() throw for a missing name, which
// fails the test instead of comparing against an empty text.
std::map<QString, QString> FieldMap(const std::vector<CostField> &fields)
{
    std::map<QString, QString> map;
    for (const CostField &f : fields)
        map[f.name] = f.text;
    return map;
}

// The string table is empty and the code page is the default one, and the date is fixed so that
// "qrlTC_Date" reads "Date : 2024.03.09".
CostSheetTexts EnglishTexts(const MainData &machine = {}, const MetaData &meta = {}, const CostData &cost = {},
                            const std::vector<Yarn> &yarns = {})
{
    return CostSheetTexts::Make(TStringTable {}, machine, meta, cost, yarns, CodePage(), QDate(2024, 3, 9));
}

// Only the yarn and bar indices, the grams per yard and the blend ratio are set; every other field
// of the row keeps its default.
YarnUse Row(int32_t yarn, int32_t bar, double grams, double ratio)
{
    YarnUse row;
    row.yarnIndex = yarn;
    row.barIndex = bar;
    row.gramsPerYard = grams;
    row.ratio = ratio;
    return row;
}

// The chain on a total yarn cost of 1000, no knitting fee and the default losses and margins:
// A = 1.03 x 1000, Pr = 1.05 A, Af = 1.03 Pr, Pf = 1.05 Af.
TEST(CostSheet, ChainFromYarnCostToFinishedPrice)
{
    const CostData cost;
    // Traced: the 3 % knitting loss on 1000 is 30, giving 1030. A 5 % margin adds 51.5, giving
    // 1081.5. A 3 % treatment loss adds 32.445, giving 1113.945. A 5 % margin then gives
    // 1169.64225, and 1000 / 1169.64225 is the 85.4962 % yarn share.
    const CostLines c = ComputeCostLines(1000, cost);
    EXPECT_EQ(c.productionCost, 0);
    EXPECT_DOUBLE_EQ(c.rawLoss, 30);
    EXPECT_DOUBLE_EQ(c.rawCost, 1030);
    EXPECT_DOUBLE_EQ(c.rawMargin, 51.5);
    EXPECT_DOUBLE_EQ(c.rawPrice, 1081.5);
    EXPECT_DOUBLE_EQ(c.treatFee, 0);
    EXPECT_DOUBLE_EQ(c.treatLoss, 32.445);
    EXPECT_DOUBLE_EQ(c.treatCost, 32.445);
    EXPECT_DOUBLE_EQ(c.treatedCost, 1113.945);
    EXPECT_DOUBLE_EQ(c.treatMargin, 1113.945 * 0.05);
    EXPECT_DOUBLE_EQ(c.treatedPrice, 1169.64225);
    EXPECT_NEAR(c.Share(c.totalYarnCost), 85.4962, 1e-4);

    CostSheet sheet;
    sheet.lines = c;
    sheet.exchangeRate = cost.exchangeRate;
    const auto f = FieldMap(CostSheetFields(sheet, cost, EnglishTexts()));
    EXPECT_EQ(f.at("qrlTC_TotalYarnCost2"), "1,000.000");
    // Dollar figures divide by the exchange rate of 1200: 1000 / 1200 = 0.8333 and 1169.642 / 1200
    // = 0.9747, each to four places.
    EXPECT_EQ(f.at("qrlTC_TotalYarnCost2US"), "0.8333");
    // Shares print as whole percents, so 85.496 shows as 85 %.
    EXPECT_EQ(f.at("qrlTC_TotalYarnCostRatio"), "85%");
    EXPECT_EQ(f.at("qrlTC_RawCost2"), "1,030.000");
    EXPECT_EQ(f.at("qrlTC_RawPrice2"), "1,081.500");
    EXPECT_EQ(f.at("qrlTC_TotalTreatCost2"), "1,113.945");
    EXPECT_EQ(f.at("qrlTC_TreatPrice2"), "1,169.642");
    EXPECT_EQ(f.at("qrlTC_TreatPrice2US"), "0.9747");
    EXPECT_EQ(f.at("qrlTC_TreatPriceRatio"), "100%");
    EXPECT_EQ(f.at("qrlTC_ProductionCostRatio"), "0%");
    EXPECT_EQ(f.at("qrlTC_RawLoss1"), "C) Knitting Loss (A+B) x 3%");
    EXPECT_EQ(f.at("qrlTC_RawMargin1"), "MARGIN     5%");
    EXPECT_EQ(f.at("qrlTC_ExchangeRate"), "Exchange Rate : 1200");
    EXPECT_EQ(f.at("qrlTC_CAPA"), "( 1 CAPA )");
    EXPECT_EQ(f.at("qrlTC_Date"), "Date : 2024.03.09");
}

TEST(CostSheet, ItemsDivideByCapacityWorkDaysAndMachines)
{
    CostData cost;
    // Each item's cost per unit is its amount / work days / capacity / machines: 2350 / 23.5 / 10
    // / 2 = 5 and 470 / 23.5 / 10 / 2 = 1. Their sum, 6, is the production cost.
    cost.itemAmounts = {2350, 470, 0, 0, 0, 0, 0, 99999}; // item 8 is kept but never used
    cost.capa = 10;
    cost.workDays = 23.5;
    cost.machineCount = 2;
    cost.SetItemName(0, "Labour");
    const CostLines c = ComputeCostLines(0, cost);
    EXPECT_DOUBLE_EQ(c.itemPerUnit[0], 5);
    EXPECT_DOUBLE_EQ(c.itemPerUnit[1], 1);
    EXPECT_DOUBLE_EQ(c.productionCost, 6);
    CostSheet sheet;
    sheet.lines = c;
    sheet.exchangeRate = cost.exchangeRate;
    const auto f = FieldMap(CostSheetFields(sheet, cost, EnglishTexts({}, {}, cost)));
    // Items are numbered from 1, and an item with no name still prints its number with an empty
    // name after it.
    EXPECT_EQ(f.at("qrlTC_data1"), "(1) Labour");
    EXPECT_EQ(f.at("qrlTC_value1"), "2,350");
    EXPECT_EQ(f.at("qrlTC_value1KR"), "5.000");
    EXPECT_EQ(f.at("qrlTC_data2"), "(2) ");
}

TEST(CostSheet, WeightsYarnLinesAndLossesByMaterial)
{
    TexLayer doc;
    doc.yarns.resize(4);
    doc.yarns[0].material = 0; // polyester: poly losses
    doc.yarns[1].material = 3; // spandex: spandex losses
    doc.yarns[2].material = 4; // cotton: nylon losses
    doc.yarns[3].material = 0;
    for (Yarn &y : doc.yarns)
        y.extraValue = 10000;
    SetYarnText(doc.yarns[1].spec, "SPAN 40");
    // S = 100 g per yard; yarn 0 on two bars; yarns 1 and 2 with equal blends.
    doc.yarnUses = {Row(0, 0, 30, 30), Row(1, 0, 25, 25), Row(0, 1, 20, 20), Row(2, 1, 25, 25)};
    MainData machine;
    SimulationSettings finished;
    finished.cpc = machine.coursesPerCm;
    const CostData cost;
    const CostSheet sheet = ComputeCostSheet(cost, doc, machine, finished);

    EXPECT_DOUBLE_EQ(sheet.weightPerYard, 100);
    const auto f = FieldMap(CostSheetFields(sheet, cost, EnglishTexts(machine, {}, cost, doc.yarns)));
    // 100 g per yard / 0.9144 m per yard is 109.36 g per metre.
    EXPECT_EQ(f.at("qrlTC_RawWeight2"), "109.36 g/m");
    EXPECT_EQ(f.at("qrlTC_TreatWeight2"), "109.36 g/m");
    // Ratio2 is 100 % because the finished courses per cm were set equal to the machine's.
    EXPECT_EQ(f.at("qrlTC_Ratio2"), "100.0 %");
    EXPECT_EQ(f.at("qrlTC_RawGauge2"), "11.02 W/cm");
    EXPECT_EQ(f.at("qrlTC_RawWidth2"), "105\"");

    // One line per yarn, the largest blend first; equal blends: the higher yarn first.
    ASSERT_EQ(sheet.yarns.size(), 3u);
    EXPECT_EQ(sheet.yarns[0].yarnIndex, 0);
    EXPECT_DOUBLE_EQ(sheet.yarns[0].gramsPerYard, 50);
    EXPECT_DOUBLE_EQ(sheet.yarns[0].ratio, 50);
    // Yarns 2 and 1 tie at 25, so yarn 2, the higher index, comes first.
    EXPECT_EQ(sheet.yarns[1].yarnIndex, 2);
    EXPECT_EQ(sheet.yarns[2].yarnIndex, 1);
    EXPECT_EQ(sheet.yarns[1].loss, cost.nylonLoss);
    EXPECT_EQ(sheet.yarns[2].loss, 3.0);
    EXPECT_EQ(sheet.yarns[2].treatLoss, 0.0);
    // cy = (1 + L%) x gy x K / Cr x Cf x P / 1000 x (1 + T%).
    EXPECT_NEAR(sheet.yarns[0].cost, 1.02 * 50 * kYardsPerMetre * 10, 1e-9);
    EXPECT_NEAR(sheet.lines.totalYarnCost, sheet.yarns[0].cost + sheet.yarns[1].cost + sheet.yarns[2].cost, 1e-9);
    const auto lines = CostYarnFields(sheet, EnglishTexts(machine, {}, cost, doc.yarns));
    // Only yarn 1 has a spec text, and it lands on the third line because of the blend ordering;
    // yarn 0 has none, so its name is empty.
    EXPECT_EQ(FieldMap(lines[2]).at("qrlTC_YarnName"), "SPAN 40");
    EXPECT_EQ(FieldMap(lines[0]).at("qrlTC_YarnName"), "");
    // 50 g per yard / 0.9144 is 54.68 g per metre.
    EXPECT_EQ(FieldMap(lines[0]).at("qrlTC_NetWeight"), "54.68");
    EXPECT_EQ(FieldMap(lines[0]).at("qrlTC_Loss"), "2");
}

TEST(CostSheet, NothingPricedGivesZeroShares)
{
    TexLayer doc;
    doc.yarnUses = {Row(0, 0, 100, 100)};
    // No yarn is given a price here, so every cost and the treated price all come out as 0.
    const CostSheet sheet = ComputeCostSheet(CostData {}, doc, MainData {}, SimulationSettings {});
    EXPECT_EQ(sheet.lines.treatedPrice, 0);
    // Every share field, whose divisor is the treated price of 0, must print "0%" rather than a
    // dash or a division result.
    for (const CostField &f : CostSheetFields(sheet, CostData {}, EnglishTexts()))
        if (f.name.endsWith("Ratio")) {
            EXPECT_EQ(f.text, "0%") << f.name.toStdString();
        }
}

// A divisor of 0 leaves the values that depend on it undefined: "-", never inf or nan.
TEST(CostSheet, ZeroDivisorsShowADash)
{
    TexLayer doc;
    doc.yarns[0].extraValue = 5000;
    doc.yarnUses = {Row(0, 0, 100, 100)};
    struct Case
    {
        const char *name;
        // Zeroes one divisor in place; every other input keeps its default, so a field can only
        // turn into a dash because of that one zero.
        std::function<void(CostData &, MainData &, SimulationSettings &)> zero;
        // Fields that must turn into a dash. Fields in `shown` must keep a number, which shows the
        // dash does not spread to values that do not depend on the zeroed divisor.
        std::vector<const char *> dashed;
        std::vector<const char *> shown;
    };
    const std::vector<Case> cases = {
        {"exchange rate",
         [](CostData &c, MainData &, SimulationSettings &) { c.exchangeRate = 0; },
         {"qrlTC_TotalYarnCost2US", "qrlTC_TreatPrice2US"},
         {"qrlTC_TreatPrice2", "qrlTC_TreatPriceRatio"}},
        {"capacity",
         [](CostData &c, MainData &, SimulationSettings &) { c.capa = 0; },
         {"qrlTC_value1KR", "qrlTC_ProductionCost2", "qrlTC_RawCost2", "qrlTC_TreatPrice2",
          "qrlTC_TreatPriceRatio"},
         {"qrlTC_TotalYarnCost2"}},
        {"work days",
         [](CostData &c, MainData &, SimulationSettings &) { c.workDays = 0; },
         {"qrlTC_ProductionCost2"},
         {"qrlTC_TotalYarnCost2"}},
        {"machines",
         [](CostData &c, MainData &, SimulationSettings &) { c.machineCount = 0; },
         {"qrlTC_ProductionCost2"},
         {"qrlTC_TotalYarnCost2"}},
        {"machine courses per cm",
         [](CostData &, MainData &m, SimulationSettings &) { m.coursesPerCm = 0; },
         {"qrlTC_TreatWeight2", "qrlTC_TotalYarnCost2", "qrlTC_TreatPrice2"},
         {"qrlTC_RawWeight2", "qrlTC_Ratio2"}},
        {"finished courses per cm",
         [](CostData &, MainData &, SimulationSettings &s) { s.cpc = 0; },
         {"qrlTC_Ratio2"},
         {"qrlTC_RawWeight2"}},
    };
    for (const Case &c : cases) {
        // Each case starts from default settings, so the zero set by one case never carries into
        // the next.
        CostData cost;
        MainData machine;
        SimulationSettings finished;
        c.zero(cost, machine, finished);
        const CostSheet sheet = ComputeCostSheet(cost, doc, machine, finished);
        const std::vector<CostField> fields
            = CostSheetFields(sheet, cost, EnglishTexts(machine, {}, cost, doc.yarns));
        const auto f = FieldMap(fields);
        for (const char *name : c.dashed)
            EXPECT_TRUE(f.at(name).startsWith("-")) << c.name << " " << name << " " << f.at(name).toStdString();
        for (const char *name : c.shown)
            EXPECT_FALSE(f.at(name).startsWith("-")) << c.name << " " << name;
        for (const CostField &field : fields) {
            EXPECT_FALSE(field.text.contains("nan", Qt::CaseInsensitive)) << c.name << field.name.toStdString();
            EXPECT_FALSE(field.text.contains("inf", Qt::CaseInsensitive)) << c.name << field.name.toStdString();
        }
        // The JSON form stays valid: undefined values are null.
        QJsonParseError error;
        // The JSON text must still parse with undefined values in it, which it can because those
        // values are written as null.
        QJsonDocument::fromJson(CostSheetJson(sheet, cost, EnglishTexts()).toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << c.name;
    }
}

TEST(CostSheet, NumberTexts)
{
    // The value is first rounded to 8 significant digits, 1234567.9, and then printed with 2
    // decimals.
    EXPECT_EQ(CostNumber(1234567.891, 2, 8), "1,234,567.90"); // 8 significant digits first
    // A value that rounds to zero prints without a minus sign.
    EXPECT_EQ(CostNumber(-0.0001, 3, 10), "0.000");
    EXPECT_EQ(CostNumber(std::nan(""), 2, 8), "-");
    EXPECT_EQ(GeneralNumber(1200), "1200");
    EXPECT_EQ(GeneralNumber(23.5), "23.5");
    // Half a percent rounds up, so 85.5 prints as 86 %.
    EXPECT_EQ(SharePercent(85.5), "86%");
    EXPECT_EQ(SharePercent(INFINITY), "-");
}

TEST(CostSheet, HeadingsAppendToTheCaptionsAfresh)
{
    MainData machine;
    // On this Windows-style path, only the last extension is removed from the base name, and the
    // rest is upper-cased: "lace.v2.trc" gives "LACE.V2".
    machine.filePath = "C:\\designs\\lace.v2.trc";
    machine.fabricCode = "FX-7";
    MetaData meta;
    meta.productionDate = "spring";
    meta.department = "Knitting";
    const CostSheet sheet;
    const CostSheetTexts texts = EnglishTexts(machine, meta);
    const auto once = CostSheetFields(sheet, CostData {}, texts);
    // A second call on the same texts gives equal fields, so captions are not extended again by an
    // earlier call.
    EXPECT_EQ(once, CostSheetFields(sheet, CostData {}, texts));
    const auto f = FieldMap(once);
    EXPECT_EQ(f.at("qrlTC_Name"), "Design : LACE.V2");
    EXPECT_EQ(f.at("qrlTC_Code"), "Fabric Code : FX-7");
    EXPECT_EQ(f.at("qrlTC_Time"), "(spring)");
    EXPECT_EQ(f.at("qrlTC_UsePart"), "Department : Knitting");
    // The company field prints the department text.
    EXPECT_EQ(f.at("qrlTC_Company"), "Knitting");
}

TEST(CostData, TypedItemNamesAreCutOnCharacterBoundaries)
{
    CostData cost;
    const CodePage korean("CP949");
    // 100 two-byte characters: 63 fit into 127 bytes.
    const QString name(100, QChar(0xAC00));
    const QString kept = cost.SetItemName(2, name, korean);
    EXPECT_EQ(kept.size(), 63);
    EXPECT_EQ(cost.ItemName(2).size(), 126u);
    EXPECT_EQ(korean.Decode(cost.ItemName(2)), kept);
    // The byte after the 126 kept bytes is 0, which ends the stored name.
    EXPECT_EQ(cost.itemNames[2][126], 0);
    EXPECT_EQ(cost.SetItemName(3, QStringLiteral("Power"), korean), "Power");

    // A single NaN field, such as the treatment margin, is enough to make AllFinite false.
    EXPECT_TRUE(cost.AllFinite());
    cost.treatMargin = std::nan("");
    EXPECT_FALSE(cost.AllFinite());
}

} // namespace
} // namespace wc
