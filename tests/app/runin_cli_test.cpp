// Runs "warpcraft --run-in" as a script would, without a display.
#include "runwarpcraft.h"

#include "design/designfile.h"
#include "lapping/runinreport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

using Output = test::CommandResult;
using test::RunWarpcraft;

// Three bars: a tricot bar with d1 and a yarn of its own, a laid-in bar, a bar with nothing threaded.
DesignData SampleDesign()
{
    DesignData design;
    design.Reset(MachineDefaults {3, 6, 28, 20, 105});
    TexLayer &document = design.document;
    Yarn fine;
    fine.count = 30;
    fine.filaments = 12;
    document.yarns.push_back(fine);
    Tex &tricot = document.bars[0];
    for (size_t i = 0; i < tricot.chain.size(); ++i)
        tricot.chain[i] = i % 2 ? ChainLink {1, 2, 1} : ChainLink {1, 0, 1};
    tricot.threading = {{0, 1, true, false}, {1, 1, true, false}, {0, 2, false, false}};
    tricot.courseStates[2].runIn = 1000;
    Tex &laidIn = document.bars[1];
    for (size_t i = 0; i < laidIn.chain.size(); ++i)
        laidIn.chain[i] = i % 2 ? ChainLink {3, 3, 3} : ChainLink {0, 0, 0};
    document.bars[2].threading[0].threaded = false;
    design.guideBars.formulaType = {0, 1, 7, 2, 2, 2, 2};
    design.mainData.coursesPerCm = 20.5;
    return design;
}

class RunInCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("sample.trc"));
        ASSERT_TRUE(SaveDesign(path, SampleDesign(), 0));
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(RunInCommand, JsonGivesEveryBarWithFullPrecision)
{
    const Output r = RunWarpcraft({QStringLiteral("--run-in"), path, QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(
        r.out.startsWith(QStringLiteral("{\"bars\": [{\"index\": 0, \"formulaType\": 0, \"runInPerRack\": ")));

    // The numbers read back are exactly the ones computed here from the same design.
    const DesignData design = SampleDesign();
    const std::vector<BarRunIn> expected = RunInByFormula(design.document, design.mainData, design.guideBars);
    const QJsonArray bars = QJsonDocument::fromJson(r.out.toUtf8()).object().value("bars").toArray();
    ASSERT_EQ(bars.size(), 3);
    for (qsizetype b = 0; b < bars.size(); ++b) {
        SCOPED_TRACE(b);
        const QJsonObject bar = bars[b].toObject();
        const BarRunIn &want = expected[size_t(b)];
        EXPECT_EQ(bar.value("index").toInt(), b);
        EXPECT_EQ(bar.value("formulaType").toInt(), want.formulaType);
        EXPECT_EQ(bar.value("runInPerRack").toDouble(), want.runInPerRack);
        EXPECT_EQ(bar.value("meanStoredRunIn").toDouble(), want.meanStoredRunIn);
        const QJsonArray perCourse = bar.value("perCourse").toArray();
        const QJsonArray defaults = bar.value("defaultRunIn").toArray();
        ASSERT_EQ(perCourse.size(), 6);
        ASSERT_EQ(defaults.size(), 6);
        for (qsizetype i = 0; i < 6; ++i) {
            EXPECT_EQ(perCourse[i].toDouble(), want.perCourse[size_t(i)]);
            EXPECT_EQ(defaults[i].toInt(), want.defaultRunIn[size_t(i)]);
        }
    }
    // Whole reals keep their point; the tricot bar's stored mean is (5 x 1700 + 1000) / 6.
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"meanStoredRunIn\": 1700.0")));
    EXPECT_NEAR(bars[0].toObject().value("meanStoredRunIn").toDouble(), 9500.0 / 6, 1e-12);
    // Laid-in courses at 20.5 courses per cm: P x (sqrt(g h^2 + 1) + 0.3) with h = 2.
    EXPECT_GT(bars[1].toObject().value("perCourse").toArray()[0].toDouble(), 10 / 20.5);
}

TEST_F(RunInCommand, TextNamesTheBarsAndTheirFormula)
{
    const Output r = RunWarpcraft({QStringLiteral("--run-in"), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("L1: formula d1")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("L2: formula d2")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("L3: formula d1"))); // type 7 computes as d1
    EXPECT_TRUE(r.out.contains(QStringLiteral("mean stored run-in 1583.33 mm")));
}

TEST_F(RunInCommand, BadUsageAndUnreadableFiles)
{
    EXPECT_EQ(RunWarpcraft({QStringLiteral("--run-in")}).exitCode, 2);
    EXPECT_EQ(RunWarpcraft({QStringLiteral("--run-in"), path, path}).exitCode, 2);
    EXPECT_EQ(RunWarpcraft({QStringLiteral("--run-in"), path, QStringLiteral("--xml")}).exitCode, 2);
    const Output missing = RunWarpcraft({QStringLiteral("--run-in"), dir.filePath(QStringLiteral("none.trc"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith(QStringLiteral("warpcraft: ")));
    // The loop-model proposal is not this command's: it leaves "--optimize" to the simulation.
    const Output optimize = RunWarpcraft({QStringLiteral("--run-in"), path, QStringLiteral("--optimize")});
    EXPECT_FALSE(optimize.out.contains(QStringLiteral("\"bars\"")));
    EXPECT_FALSE(optimize.out.contains(QStringLiteral("L1: formula")));
}

} // namespace
} // namespace wc
