// Designs too large for the machine or for a quick run, run through the command line under a memory
// limit: each is refused with a message and exit code 1, never by the program ending abnormally.
#include "runwarpcraft.h"

#include "design/designfile.h"
#include "design/designjson.h"
#include "shell/binaryio.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace wc {
namespace {

using Result = test::CommandResult;
using test::RunWarpcraft;
using Lapping = std::vector<ChainLink>;

// 1 GB of address space: the program and an ordinary simulation fit many times over.
constexpr int kLimitKilobytes = 1024 * 1024;

Result RunLimited(const QStringList &args)
{
    return RunWarpcraft(args, {}, kLimitKilobytes);
}

// `bars` bars over `courses` courses, each lapping `lapping` (repeated), fully threaded with one yarn,
// on a repeat of `wales` complete needles.
DesignData Sized(int32_t bars, int32_t courses, int32_t wales, const Lapping &lapping)
{
    DesignData design;
    design.Reset(MachineDefaults {bars, courses, 28, 20, 105});
    for (Tex &bar : design.document.bars) {
        for (size_t c = 0; c < bar.chain.size(); ++c)
            bar.chain[c] = lapping[c % lapping.size()];
        bar.threading = {{0, 1, true, false}};
    }
    design.document.completeNeedlesAuto = 0;
    design.document.completeNeedles = wales;
    return design;
}

class SimulateLimits : public ::testing::Test
{
protected:
    QString Save(const QString &name, const DesignData &design)
    {
        const QString path = dir.filePath(name);
        const bool saved = name.endsWith(QLatin1String(".json"))
            ? WriteFileAtomically(path, DesignToJson(design, 0))
            : SaveDesign(path, design, 0);
        EXPECT_TRUE(saved) << name.toStdString();
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(SimulateLimits, TooLargeDesignsAreRefusedWithAMessageUnderAMemoryLimit)
{
    const QString out = dir.filePath(QStringLiteral("out.png"));
    const Result ordinary = RunLimited({"--simulate", "example:locknit", "-o", out, "--seed", "1"});
    ASSERT_EQ(ordinary.exitCode, 0) << "the limit leaves room for ordinary work: " << ordinary.err.toStdString();
    QFile::remove(out);

    const Lapping tricot {{1, 0, 1}, {1, 2, 1}};
    DesignData atCap = Sized(3, 2048, 2048, tricot); // 2048 x 2048 loop positions: the grid's cap
    DesignData large = Sized(3, 2000, 1000, tricot);
    DesignData widest = Sized(7, 5000, 12, {{0, 256, 0}, {256, 0, 256}});
    DesignData far = Sized(7, 5000, 12, {{0, 1, 0}, {2500, 2501, 2500}});
    struct Case
    {
        const char *name;
        QString design;
        const char *says; // part of the message
    };
    const Case cases[] = {
        {"a design at the loop cap", Save(QStringLiteral("cap.trc"), atCap), "could not be created"},
        {"1000 wales x 2000 courses", Save(QStringLiteral("large.json"), large), "could not be created"},
        {"the widest overlaps on seven bars", Save(QStringLiteral("widest.trc"), widest), "Layer 1, course 1"},
        {"seven bars jumping 2500 needles", Save(QStringLiteral("far.trc"), far), "Too much to draw"},
    };
    for (const Case &c : cases) {
        const Result r = RunLimited({"--simulate", c.design, "-o", out, "--seed", "1"});
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.says))) << c.name << ": " << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.name;
    }
    for (const Case &c : {cases[1], cases[2]}) {
        const Result r = RunLimited({"--run-in", c.design, "--optimize"});
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << c.name;
    }
}

TEST_F(SimulateLimits, HugeNeedleCountsAndFarPositionsNeverEndTheProgram)
{
    // A threading of 2^31 - 1 needles: with the typed repeat of 12 only 12 of them are used; with the
    // repeat following the threading it is out of bound. The file may also be refused when it is read.
    DesignData needles = Sized(2, 16, 12, {{1, 0, 1}, {1, 2, 1}});
    needles.document.bars[0].threading = {{0, std::numeric_limits<int32_t>::max(), true, false}};
    const QString manual = Save(QStringLiteral("manual.trc"), needles);
    needles.document.completeNeedlesAuto = 1;
    const QString automatic = Save(QStringLiteral("automatic.trc"), needles);
    // One position 2097152 needles away.
    DesignData single = Sized(2, 16, 12, {{1, 0, 1}, {1, 2, 1}});
    single.document.bars[1].chain[5] = ChainLink {2097152, 2097153, 2097152};
    const QString far = Save(QStringLiteral("single.trc"), single);

    for (const QString &design : {manual, automatic, far}) {
        const QString out = dir.filePath(QStringLiteral("n.png"));
        const Result r = RunLimited({"--simulate", design, "-o", out, "--seed", "1"});
        ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 1) << design.toStdString() << ": " << r.err.toStdString();
        if (r.exitCode == 0)
            EXPECT_FALSE(QImage(out).isNull());
        else
            EXPECT_FALSE(r.err.isEmpty());
        QFile::remove(out);
    }
    EXPECT_EQ(RunLimited({"--simulate", automatic, "-o", dir.filePath("a.png")}).exitCode, 1);
}

TEST_F(SimulateLimits, PicturesThatCannotBeWrittenAreRefusedBeforeComputing)
{
    const Result tall
        = RunWarpcraft({"--simulate", "example:locknit", "-o", dir.filePath("tall.png"), "--repeats", "1x9999"});
    EXPECT_EQ(tall.exitCode, 1);
    EXPECT_TRUE(tall.err.contains(QStringLiteral("PNG"))) << tall.err.toStdString();
    EXPECT_TRUE(tall.err.contains(QStringLiteral("1000000"))) << tall.err.toStdString();
    const Result jpeg
        = RunWarpcraft({"--simulate", "example:locknit", "-o", dir.filePath("t.jpg"), "--repeats", "1x600"});
    EXPECT_EQ(jpeg.exitCode, 1);
    EXPECT_TRUE(jpeg.err.contains(QStringLiteral("65500"))) << jpeg.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("tall.png")));

    DesignData slow = Sized(2, 16, 12, {{1, 0, 1}, {1, 2, 1}});
    // The fewest courses per centimetre and the largest zoom the readers take: a course 4100 pixels high.
    slow.simulation.cpc = 1;
    slow.simulation.zoom = 100;
    const Result r
        = RunWarpcraft({"--simulate", Save(QStringLiteral("slow.json"), slow), "-o", dir.filePath("s.png")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("could not be created"))) << r.err.toStdString();
}

TEST_F(SimulateLimits, SettingsThatGiveNoPictureNameTheFault)
{
    // The readers may refuse these values already; the simulation names them when they get through.
    struct Case
    {
        const char *name;
        int32_t gauge;
        double width;
        int32_t zoom;
    };
    for (const Case &c : {Case {"gauge 0", 0, 105, 4}, Case {"gauge 100000", 100000, 105, 4},
                          Case {"width 0", 28, 0, 4}, Case {"zoom 0", 28, 105, 0}}) {
        DesignData d = Sized(2, 16, 12, {{1, 0, 1}, {1, 2, 1}});
        d.mainData.gauge = c.gauge;
        d.mainData.width = c.width;
        d.simulation.zoom = c.zoom;
        const Result r
            = RunWarpcraft({"--simulate", Save(QStringLiteral("bad.json"), d), "-o", dir.filePath("b.png")});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_FALSE(r.err.isEmpty()) << c.name;
        EXPECT_FALSE(r.err.contains(QStringLiteral("too large"))) << c.name << ": " << r.err.toStdString();
    }
}

TEST_F(SimulateLimits, LengthsThatAreNotFiniteAreReportedAlikeAndNeverAsIntegers)
{
    DesignData d = Sized(2, 4, 12, {{1, 0, 1}, {1, 2, 1}});
    d.mainData.coursesPerCm = 5e-324;
    const QString path = Save(QStringLiteral("denormal.json"), d);
    const Result text = RunWarpcraft({"--run-in", path});
    const Result json = RunWarpcraft({"--run-in", path, "--json"});
    const Result optimized = RunWarpcraft({"--run-in", path, "--optimize"});
    ASSERT_EQ(text.exitCode, json.exitCode) << text.err.toStdString();
    if (text.exitCode == 0)
        EXPECT_EQ(text.out.contains(QStringLiteral("not finite")), json.out.contains(QStringLiteral("null")));
    EXPECT_EQ(optimized.exitCode, 1) << optimized.out.toStdString();
    for (const Result *r : {&text, &json, &optimized})
        EXPECT_FALSE(r->out.contains(QStringLiteral("-2147483648")));
}

} // namespace
} // namespace wc
