#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace wc {

class BinaryReader;
class BinaryWriter;
class CodePage;

// The cost inputs of a design; stored as the cost section of the design file and as cost files
// (*.cst, 1220 bytes).
struct CostData
{
    static constexpr int32_t SectionVersion = 1;
    static constexpr int ItemCount = 8;
    static constexpr int ItemNameSize = 128;
    static constexpr int64_t SectionSize = 1220;

    double exchangeRate = 1200.0;
    double workDays = 23.5;
    std::array<std::array<char, ItemNameSize>, ItemCount> itemNames {};
    std::array<double, ItemCount> itemAmounts {};
    double polyLoss = 2.0;
    double spanLoss = 3.0;
    double nylonLoss = 2.0;
    double polyTreatLoss = 0.0;
    double spanTreatLoss = 0.0;
    double nylonTreatLoss = 0.0;
    double capa = 1.0;
    double machineCount = 1.0;
    double cmtPerMachine = 0.0;
    double rawLoss = 3.0;
    double rawMargin = 5.0;
    double treatCost = 0.0;
    double treatLoss = 3.0;
    double treatMargin = 5.0;

    void Reset() { *this = CostData {}; }

    // The reals of the sheet other than the item amounts, by the names of the JSON form: exchange rate
    // and work days, then the losses, margins and costs that follow the items, in stored order.
    struct NamedReal
    {
        const char *name;
        double CostData::*field;
    };
    static const std::array<NamedReal, 16> &NamedReals();

    std::string ItemName(int i) const;
    // Sets a name, cut at 127 bytes; the rest of the field is zeros.
    void SetItemName(int i, const std::string &name);
    // Sets a typed name: encoded in the code page and, when longer than 127 bytes, cut after the last
    // whole character that fits. Returns the name as it was kept.
    QString SetItemName(int i, const QString &name, const CodePage &codePage);
    // True when every real is finite (a damaged file may hold other values).
    bool AllFinite() const;

    bool Write(BinaryWriter &out) const;
    // Reset, then read. Fields for which no bytes remain keep their defaults.
    bool Read(BinaryReader &in);

    friend bool operator==(const CostData &, const CostData &) = default;
};

// Cost files: the cost section alone.
bool SaveCostFile(const QString &path, const CostData &cost);
bool LoadCostFile(const QString &path, CostData *cost);

} // namespace wc
