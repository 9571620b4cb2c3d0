#pragma once

#include "document/metadata.h"
#include "document/texlayer.h"
#include "production/cost.h"
#include "simulation/simulationsettings.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace wc {

class CodePage;
class TStringTable;

// The cost sheet: the estimated cost and selling price of the grey (raw) and the finished fabric, in
// local currency and in US dollars, with each line's share of the finished selling price. It is worked
// out from the cost inputs (CostData), the composition rows after UpdateComposition, the yarns' prices
// and materials, the machine basics and the finished fabric of the simulation settings. The cost
// window shows it; the printed "Cost Data" sheet fills its fields from the same functions.
//
// Divisors that are 0 (courses per centimetre, capacity, work days, machine count, exchange rate) make
// the values that depend on them NaN; the texts show them as "-". Nothing is ever truncated from a
// value that is not finite.

inline constexpr double kYardsPerMetre = 1.0936132983377078;

// One yarn line of the sheet: the composition rows of one yarn merged.
struct CostYarnLine
{
    int32_t yarnIndex = 0;
    double gramsPerYard = 0; // gy: sum of the rows' gramsPerYard
    double ratio = 0; // py: sum of the rows' ratios (blend, percent)
    double loss = 0; // knitting loss of the yarn's material, percent
    double treatLoss = 0; // finishing loss of the yarn's material, percent
    double pricePerKg = 0; // the yarn's extraValue
    double netWeight = 0; // grams per metre of finished fabric
    double cost = 0; // cy: yarn cost per metre of finished fabric, local currency
};

// The cost chain from the total yarn cost Y down to the finished selling price Pf (local currency).
struct CostLines
{
    double totalYarnCost = 0; // Y
    std::array<double, 7> itemPerUnit {}; // items 1..7: amount / capa / workDays / machineCount
    double productionCost = 0; // B: the seven items per unit together
    double rawLoss = 0; // (B + Y) x rawLoss %
    double rawCost = 0; // A = (B + Y) + rawLoss
    double rawMargin = 0; // A x rawMargin %
    double rawPrice = 0; // Pr = A + rawMargin
    double treatFee = 0; // treatCost
    double treatLoss = 0; // (Pr + treatCost) x treatLoss %
    double treatCost = 0; // treatLoss + treatCost
    double treatedCost = 0; // Af = Pr + treatCost + treatLoss
    double treatMargin = 0; // Af x treatMargin %
    double treatedPrice = 0; // Pf = Af + treatMargin

    // A value's share of Pf in percent (Pf not above 0 counts as 1).
    double Share(double value) const;
};

// Y and B (from the cost items) through the chain.
CostLines ComputeCostLines(double totalYarnCost, const CostData &cost);

// The losses the material of a yarn takes: polyester (code 0) the poly losses, spandex (code 3) the
// spandex losses, every other code the nylon losses.
void MaterialLosses(const CostData &cost, uint8_t material, double *loss, double *treatLoss);

struct CostSheet
{
    double weightPerYard = 0; // S
    double rawWeight = 0; // g/m of grey fabric: S x K
    double treatWeight = 0; // g/m of finished fabric: S x K / Cr x Cf
    double shrinkRatio = 0; // Cr / Cf x 100
    double rawWidth = 0, treatWidth = 0; // inches
    double rawGauge = 0, treatGauge = 0; // wales per centimetre
    double rawCourses = 0, treatCourses = 0; // courses per centimetre
    std::vector<CostYarnLine> yarns; // in printed order: largest blend first
    CostLines lines;
    double exchangeRate = 0;

    // A local amount in US dollars (NaN when the exchange rate is 0).
    double Dollars(double local) const;
};

// The sheet from composition rows that UpdateComposition has brought up to date.
CostSheet ComputeCostSheet(const CostData &cost, const TexLayer &document, const MainData &machine,
                           const SimulationSettings &finished);

// Entries of the language section "Print_cost": the captions the sheet writes before its values and the
// fixed texts of the sheet.
enum PrintCostText {
    PrintCostTitle = 0,
    PrintCostExchangeRate = 1, // qrlTC_ExchangeRate
    PrintCostUsePart = 2, // qrlTC_UsePart
    PrintCostCode = 3, // qrlTC_Code
    PrintCostName = 4, // qrlTC_Name
    PrintCostMachineCount = 5, // qrlTC_MachineCount
    PrintCostCmtMachine = 6, // qrlTC_CMT_Machine
    PrintCostRawLoss = 7, // qrlTC_RawLoss1
    PrintCostTreatLoss = 8, // qrlTC_TreatLoss1
    PrintCostTotalYarnCost = 9, // line keys of the cost lines
    PrintCostKnittingFee = 10,
    PrintCostRawCost = 11,
    PrintCostRawPrice = 12,
    PrintCostTreatFee = 13,
    PrintCostTreatCost = 14,
    PrintCostTreatedCost = 15,
    PrintCostTreatedPrice = 16,
    PrintCostShare = 17,
    PrintCostYarnName = 18, // headings of the yarn table
    PrintCostBlend = 19,
    PrintCostNetWeight = 20,
    PrintCostLoss = 21,
    PrintCostTreatLossHeading = 22,
    PrintCostPricePerKg = 23,
    PrintCostYarnCost = 24,
    PrintCostDollars = 25,
    PrintCostRawFabric = 26, // headings of the fabric table
    PrintCostTreatedFabric = 27,
    PrintCostWeight = 28,
    PrintCostRatio = 29,
    PrintCostWidth = 30,
    PrintCostGauge = 31,
    PrintCostCourses = 32,
    PrintCostLocal = 33,
    PrintCostTextCount = 34,
};

// The texts the sheet takes from the design and the language: the captions of "Print_cost" (the
// English wording where the table has none), the meta data's production date and department, the
// fabric code, the design name, the names of the cost items, the yarns' own names and today's date.
struct CostSheetTexts
{
    std::array<QString, PrintCostTextCount> captions;
    QString productionDate;
    QString department;
    QString fabricCode;
    QString designName;
    std::array<QString, 7> itemNames; // items 1..7, decoded
    std::vector<QString> yarnNames; // per yarn: its spec field as stored, decoded
    QDate today;

    static CostSheetTexts Make(const TStringTable &printCost, const MainData &machine, const MetaData &meta,
                               const CostData &cost, const std::vector<Yarn> &yarns, const CodePage &codePage,
                               const QDate &today);
};

// One field of the sheet: the name of its place on the printed sheet and its text.
struct CostField
{
    QString name;
    QString text;

    friend bool operator==(const CostField &, const CostField &) = default;
};

// The heading fields and every field of the cost lines (local, US$ and share), in sheet order.
std::vector<CostField> CostSheetFields(const CostSheet &sheet, const CostData &cost, const CostSheetTexts &texts);
// One list of fields per yarn line (qrlTC_YarnName ... qrlTC_YarnCostUS), in printed order.
std::vector<std::vector<CostField>> CostYarnFields(const CostSheet &sheet, const CostSheetTexts &texts);

// Number texts of the sheet; every one shows "-" for a value that is not finite.
// Grouped thousands with `decimals` decimals, rounded to at most `precision` significant digits.
QString CostNumber(double value, int decimals, int precision);
// The shortest general text (15 significant digits): "1200", "23.5".
QString GeneralNumber(double value);
// Rounded half up to a whole number, followed by "%".
QString SharePercent(double value);

// {"fields": {name: text, ...}, "yarns": [{name: text, ...}], "values": {...}} with the sheet's main
// values as reals in their shortest exact form (null when undefined).
QString CostSheetJson(const CostSheet &sheet, const CostData &cost, const CostSheetTexts &texts);
// "name<TAB>text" lines, the yarn lines after the headings.
QString CostSheetText(const CostSheet &sheet, const CostData &cost, const CostSheetTexts &texts);

} // namespace wc
