// Runs "warpcraft --composition" and "warpcraft --cost" as a script would, without a display.
#include "runwarpcraft.h"

#include "design/designfile.h"
#include "production/costsheet.h"
#include "production/yarncompositiondata.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

using Output = test::CommandResult;
using test::RunWarpcraft;

// Two bars threaded with yarns A and B; the stored rows are out of order, one has a duplicate and the
// counts are typed.
DesignData SampleDesign()
{
    DesignData design;
    design.Reset(MachineDefaults {2, 4, 28, 20, 60});
    TexLayer &doc = design.document;
    doc.yarns.resize(2);
    doc.yarns[0].count = 75;
    doc.yarns[0].extraValue = 4500;
    doc.yarns[1].count = 40;
    doc.yarns[1].material = 3;
    doc.yarns[1].extraValue = 9000;
    doc.bars[1].threading = {{1, 1, true, false}};
    doc.bars[1].courseStates.clear();
    YarnUse a;
    a.yarnIndex = 1;
    a.barIndex = 1;
    a.total = 600;
    YarnUse b;
    b.total = 1200;
    // Bar 1's row comes before bar 0's, and b appears twice. The composition command is expected
    // to reduce these to two rows in bar order.
    doc.yarnUses = {a, b, b};
    // cpc and fabricWidth are part of the simulation data that ComputeFabricWeight reads below.
    design.simulation.cpc = 24;
    design.simulation.fabricWidth = 52;
    // This amount appears as "2,350" in the cost fields, with a thousands separator.
    design.cost.itemAmounts[0] = 2350;
    return design;
}

class ProductionCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("sample.trc"));
        // Saves the sample design before each test, so every command reads it from disk.
        ASSERT_TRUE(SaveDesign(path, SampleDesign(), 0));
    }
    Output Run(QStringList args)
    {
        return RunWarpcraft(args,
                            {{QStringLiteral("WARPCRAFT_DATA_DIR"), QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR)}});
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(ProductionCommands, CompositionJsonGivesTheUpdatedRowsWithFullPrecision)
{
    // As the command reads it: the file gives every bar its course states.
    DesignData expected;
    // The expected rows and weights are computed in the test itself, by reopening the saved file
    // and running UpdateComposition and ComputeFabricWeight, rather than written as fixed numbers.
    ASSERT_EQ(OpenDesign(path, &expected, MachineDefaults {}), OpenStatus::Ok);
    UpdateComposition(expected.document, expected.mainData, expected.guideBars);
    const FabricWeight weight
        = ComputeFabricWeight(expected.document.yarnUses, expected.mainData, expected.simulation);

    const Output r = Run({QStringLiteral("--composition"), path, QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    const QJsonArray rows = json["rows"].toArray();
    // Exactly two rows remain, and row i belongs to bar i.
    ASSERT_EQ(rows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const YarnUse &e = expected.document.yarnUses[static_cast<size_t>(i)];
        const QJsonObject row = rows[i].toObject();
        EXPECT_EQ(row["bar"].toInt(), i);
        EXPECT_EQ(row["yarn"].toInt(), e.yarnIndex);
        EXPECT_EQ(row["total"].toInt(), e.total);
        EXPECT_EQ(row["mmRack"].toInt(), e.mmRack);
        // The doubles are compared exactly, so the printed JSON numbers must read back to the same
        // values.
        EXPECT_EQ(row["metersPerYard"].toDouble(), e.metersPerYard);
        EXPECT_EQ(row["gramsPerYard"].toDouble(), e.gramsPerYard);
        EXPECT_EQ(row["ratio"].toDouble(), e.ratio);
    }
    EXPECT_GT(json["gramsPerYard"].toDouble(), 0);
    EXPECT_EQ(json["gramsPerYard"].toDouble(), weight.gramsPerYard);
    EXPECT_EQ(json["gramsPerSquareMetre"]["grey"].toDouble(), weight.greyPerSquareMetre);
    EXPECT_EQ(json["gramsPerSquareMetre"]["finished"].toDouble(), weight.finishedPerSquareMetre);

    const Output text = Run({QStringLiteral("--composition"), path});
    ASSERT_EQ(text.exitCode, 0);
    // The text row for bar index 1 and yarn index 1 carries the yarn's label and a total of 600.
    EXPECT_TRUE(text.out.contains(QStringLiteral("L2\tB\tSPANDEX 40/20 SD\t0\t0\t600\t")));
    EXPECT_TRUE(text.out.contains(QStringLiteral("grey fabric: ")));
}

TEST_F(ProductionCommands, CostPrintsTheSheetOfTheDesignOrOfACostFile)
{
    const Output r = Run({QStringLiteral("--cost"), path, QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    const QJsonObject fields = json["fields"].toObject();
    // Fields are keyed by their report names and hold the text exactly as shown on the sheet.
    EXPECT_EQ(fields["qrlTC_ExchangeRate"].toString(), "Exchange Rate : 1200");
    EXPECT_EQ(fields["qrlTC_value1"].toString(), "2,350");
    EXPECT_EQ(fields["qrlTC_TreatPriceRatio"].toString(), "100%");
    ASSERT_EQ(json["yarns"].toArray().size(), 2);
    // The treated price must come out above the total yarn cost.
    EXPECT_GT(json["values"]["treatedPrice"].toDouble(), json["values"]["totalYarnCost"].toDouble());

    // The cost file's data replaces the design's: the exchange rate becomes 1000, and value1 reads
    // "0" instead of "2,350".
    CostData cost;
    cost.exchangeRate = 1000;
    const QString costFile = dir.filePath(QStringLiteral("mill.cst"));
    ASSERT_TRUE(SaveCostFile(costFile, cost));
    const Output withFile
        = Run({QStringLiteral("--cost"), path, QStringLiteral("--cost-file"), costFile, QStringLiteral("--json")});
    ASSERT_EQ(withFile.exitCode, 0) << withFile.err.toStdString();
    const QJsonObject other = QJsonDocument::fromJson(withFile.out.toUtf8()).object()["fields"].toObject();
    EXPECT_EQ(other["qrlTC_ExchangeRate"].toString(), "Exchange Rate : 1000");
    EXPECT_EQ(other["qrlTC_value1"].toString(), "0");

    const Output text = Run({QStringLiteral("--cost"), path});
    ASSERT_EQ(text.exitCode, 0);
    // Without --json the fields are printed as name, tab, then text.
    EXPECT_TRUE(text.out.contains(QStringLiteral("qrlTC_CAPA\t( 1 CAPA )\n")));
}

TEST_F(ProductionCommands, WrongUseAndUnreadableFiles)
{
    // These are exit 2: no path, an extra argument, or --cost-file with no value.
    EXPECT_EQ(Run({QStringLiteral("--composition")}).exitCode, 2);
    EXPECT_EQ(Run({QStringLiteral("--composition"), path, QStringLiteral("--extra")}).exitCode, 2);
    EXPECT_EQ(Run({QStringLiteral("--cost"), path, QStringLiteral("--cost-file")}).exitCode, 2);
    // A missing design file is exit 1.
    EXPECT_EQ(Run({QStringLiteral("--composition"), dir.filePath(QStringLiteral("missing.trc"))}).exitCode, 1);
    const Output r = Run({QStringLiteral("--cost"), path, QStringLiteral("--cost-file"),
                          dir.filePath(QStringLiteral("missing.cst"))});
    // A missing cost file is also exit 1, and the error says that it was the cost file.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cost file"))) << r.err.toStdString();
}

} // namespace
} // namespace wc
