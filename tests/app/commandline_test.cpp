// Runs the program's own command line as a user would, without a display.
#include "core/design/legacyfixture.h"
#include "runwarpcraft.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Result = wc::test::CommandResult;
using wc::test::RunWarpcraft;

// Both commands must answer on standard output with exit code 0 and need no display. The help text
// must at least mention --info.
TEST(CommandLine, VersionAndHelpWorkWithoutADisplay)
{
    const Result version = RunWarpcraft({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("Warpcraft CAD System 4.1\n"));
    const Result help = RunWarpcraft({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--info")));
}

TEST(CommandLine, InfoPrintsTheDefaultDesign)
{
    // Without a file argument, --info describes the built-in default design: two guide bars, 16
    // courses, and this lapping line.
    const Result r = RunWarpcraft({QStringLiteral("--info")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Guide bars: 2")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Courses: 16")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("2-3/1-0/2-3/1-0")));
}

TEST(CommandLine, WrongUsageExitsWithTwo)
{
    // An unknown option exits with 2, and the error text repeats the option so the user can see
    // what was refused.
    const Result r = RunWarpcraft({QStringLiteral("--no-such-option")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--no-such-option")));
}

TEST(CommandLine, NoDisplayRunsTheDemoInsteadOfAborting)
{
    // This folder is handed over as TMPDIR. The demo then writes its pictures under it in
    // warpcraft-demo, and they are removed together with the QTemporaryDir.
    QTemporaryDir temp;
    // No arguments and no display: the program must fall back to the demo instead of failing. The
    // source data folder serves as its data directory.
    const Result r
        = RunWarpcraft({},
                       {{QStringLiteral("WARPCRAFT_DATA_DIR"), QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR)},
                        {QStringLiteral("TMPDIR"), temp.path()}});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("No display found")));
    // Every example design is drawn: its simulated fabric and its lapping chart.
    const QDir out(temp.filePath(QStringLiteral("warpcraft-demo")));
    // Each of the six example designs must leave two files: the fabric picture and the chart.
    // QImage is null when a file is missing or cannot be decoded.
    for (const char *name : {"locknit", "sharkskin", "laidin", "powernet", "imageyarn", "rainbowyarn"}) {
        EXPECT_FALSE(QImage(out.filePath(QStringLiteral("%1.png").arg(QLatin1String(name)))).isNull()) << name;
        EXPECT_FALSE(QImage(out.filePath(QStringLiteral("%1-chart.png").arg(QLatin1String(name)))).isNull())
            << name;
    }
}

} // namespace

namespace {

// The design goes JSON to trc, trc to JSON, then JSON to trc again. The two trc files must match
// byte for byte, so a pass through JSON keeps everything the design file stores.
TEST(CommandLine, ConvertsBetweenDesignFileAndJson)
{
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("d.json"));
    const QString trc = dir.filePath(QStringLiteral("d.trc"));
    const QString again = dir.filePath(QStringLiteral("again.trc"));
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A minimal design: gauge 32 and one bar with a two-link chain. Everything else is left to the
    // reader's defaults.
    file.write(R"({"format": "warpcraft-design", "version": 1, "mainData": {"gauge": 32},
        "document": {"bars": [{"chain": [{"from": 1, "to": 0}, {"from": 1, "to": 2}]}]}})");
    file.close();

    EXPECT_EQ(RunWarpcraft({QStringLiteral("--convert"), json, trc}).exitCode, 0);
    // This call overwrites d.json with the program's own JSON. The next conversion therefore
    // starts from written output, not from the hand-made text.
    EXPECT_EQ(RunWarpcraft({QStringLiteral("--convert"), trc, json}).exitCode, 0);
    EXPECT_EQ(RunWarpcraft({QStringLiteral("--convert"), json, again}).exitCode, 0);
    QFile a(trc), b(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    // The summary of the converted file shows the gauge, and the chain in line form ending in
    // "//".
    const Result info = RunWarpcraft({QStringLiteral("--info"), trc});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_TRUE(info.out.contains(QStringLiteral("Gauge: 32")));
    EXPECT_TRUE(info.out.contains(QStringLiteral("chain 1-0/1-2//")));
}

TEST(CommandLine, OldDesignFilesAreReadAndConverted)
{
    QTemporaryDir dir;
    // The fixture builds the bytes of an older design file layout: version 6, gauge 32, and a
    // two-link chain plus two yarn runs on bar 0.
    wc::test::LegacyFixture old;
    old.version = 6;
    old.gauge = 32;
    old.bars[0].chain = {{1, 0, 1}, {1, 2, 1}};
    old.bars[0].runs = {{2, 0x0000FF, 75.0, 36, true, wc::test::Kind(0, 0)}, {1, 0xFFFFFF, 40.0, 20, false, 0}};
    const QString trc = dir.filePath(QStringLiteral("old.trc"));
    QFile file(trc);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old.Bytes());
    file.close();

    // The old file must give the same summary lines as the file made from JSON in the test above.
    const Result info = RunWarpcraft({QStringLiteral("--info"), trc});
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("Gauge: 32")));
    EXPECT_TRUE(info.out.contains(QStringLiteral("chain 1-0/1-2//")));
    // Saved again it is a current design file.
    const QString again = dir.filePath(QStringLiteral("again.trc"));
    EXPECT_EQ(RunWarpcraft({QStringLiteral("--convert"), trc, again}).exitCode, 0);
    QFile saved(again);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Only the first four bytes are compared, and they are the header written for current files.
    EXPECT_EQ(saved.read(4), QByteArray("\x66\x00\x00\x00", 4));

    file.setFileName(dir.filePath(QStringLiteral("cut.trc")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first 40 bytes of the same old file must be rejected as damaged with exit 1, not read as
    // a smaller design.
    file.write(old.Bytes().left(40));
    file.close();
    const Result cut = RunWarpcraft({QStringLiteral("--info"), file.fileName()});
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_TRUE(cut.err.contains(QStringLiteral("damaged")));
}

TEST(CommandLine, ConvertFailuresAndUsage)
{
    QTemporaryDir dir;
    // A missing input file is exit 1 with exactly one line on standard error.
    const Result missing = RunWarpcraft({QStringLiteral("--convert"), dir.filePath(QStringLiteral("none.trc")),
                                         dir.filePath(QStringLiteral("o.json"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.count(QLatin1Char('\n')), 1);
    // A single path, or an a.txt input, is exit 2. a.txt does not exist, yet it gives 2 rather
    // than the 1 of a missing file, so usage is checked before any file is opened.
    EXPECT_EQ(RunWarpcraft({QStringLiteral("--convert"), QStringLiteral("a.trc")}).exitCode, 2);
    EXPECT_EQ(
        RunWarpcraft({QStringLiteral("--convert"), QStringLiteral("a.txt"), QStringLiteral("b.trc")}).exitCode, 2);

    const QString bad = dir.filePath(QStringLiteral("bad.json"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // courses is given as a string. Reading refuses it with exit 1, and the message names the
    // field by its dotted path.
    file.write(R"({"format": "warpcraft-design", "version": 1, "mainData": {"courses": "x"}})");
    file.close();
    const Result refused = RunWarpcraft({QStringLiteral("--info"), bad});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("mainData.courses")));
}

} // namespace
