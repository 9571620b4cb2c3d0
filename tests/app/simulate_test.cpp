// The simulation commands run as a user would, without a display.
#include "runwarpcraft.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Result = wc::test::CommandResult;
using wc::test::RunWarpcraft;

// Passes no extra environment and no address-space limit, so each run gets only what RunWarpcraft
// always does: display variables and WARPCRAFT_DATA_DIR removed, and -1 after 120 seconds without
// an end.
Result Warpcraft(const QStringList &args)
{
    return RunWarpcraft(args);
}

TEST(SimulateCommand, RendersTheExamplesToPictures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString one = dir.filePath(QStringLiteral("one.png"));
    // Seed 3 fixes the randomness, so the later runs with the same seed can be compared pixel for
    // pixel with this tile.
    const Result r = Warpcraft({"--simulate", "example:locknit", "-o", one, "--seed", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage tile(one);
    ASSERT_FALSE(tile.isNull());
    // The printed summary must carry the picture's own size; a 200 by 120 tile, for example, must
    // print "200 x 120".
    EXPECT_TRUE(r.out.contains(QStringLiteral("%1 x %2").arg(tile.width()).arg(tile.height())));

    const QString tiled = dir.filePath(QStringLiteral("tiled.png"));
    // "--repeats 2x3" lays the pattern two across and three down, so a w by h tile gives a 2w by
    // 3h picture whose top-left part is the single tile.
    ASSERT_EQ(Warpcraft({"--simulate", "example:locknit", "-o", tiled, "--seed", "3", "--repeats", "2x3"}).exitCode,
              0);
    const QImage picture(tiled);
    EXPECT_EQ(picture.size(), QSize(2 * tile.width(), 3 * tile.height()));
    // Both sides go to RGB32 so that a difference in stored pixel format alone cannot fail the
    // comparison.
    EXPECT_EQ(picture.copy(0, 0, tile.width(), tile.height()).convertToFormat(QImage::Format_RGB32),
              tile.convertToFormat(QImage::Format_RGB32));

    const QString again = dir.filePath(QStringLiteral("again.png"));
    ASSERT_EQ(Warpcraft({"--simulate", "example:locknit", "-o", again, "--seed", "3"}).exitCode, 0);
    // Compared without conversion, since both pictures come from identical arguments.
    EXPECT_EQ(QImage(again), tile) << "same seed, same picture";

    const QString options = dir.filePath(QStringLiteral("options.png"));
    // Zoom, back, no relaxing and another example together; only that a picture comes out is
    // checked, not what it shows.
    const Result o = Warpcraft(
        {"--simulate", "example:powernet", "-o", options, "--zoom", "1.5", "--back", "--no-relax", "--seed", "1"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_FALSE(QImage(options).isNull());
}

TEST(SimulateCommand, WrongUsageAndUnknownDesigns)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x.png"));
    // Exit code 2 marks wrong usage of the command line; exit code 1 below marks a design or an
    // output that cannot be used.
    EXPECT_EQ(Warpcraft({"--simulate", "example:locknit"}).exitCode, 2); // no -o
    EXPECT_EQ(Warpcraft({"--simulate", "-o", out}).exitCode, 2); // no design
    EXPECT_EQ(Warpcraft({"--simulate", "example:locknit", "-o", out, "--zoom", "big"}).exitCode, 2);
    EXPECT_EQ(Warpcraft({"--simulate", "example:locknit", "-o", out, "--repeats", "2by3"}).exitCode, 2);
    const Result unknown = Warpcraft({"--simulate", "example:velvet", "-o", out});
    EXPECT_EQ(unknown.exitCode, 1);
    // The refusal of an unknown example names a known one, and no picture is left behind.
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("example:locknit")));
    EXPECT_FALSE(QFile::exists(out));
    // An output folder that does not exist fails the run with 1, not as wrong usage.
    EXPECT_EQ(Warpcraft({"--simulate", "example:locknit", "-o", dir.filePath("no/such/dir/x.png")}).exitCode, 1);
}

TEST(SimulateCommand, ExamplesWrittenAsDesignFilesSimulateAlike)
{
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("laidin.json"));
    const QString trc = dir.filePath(QStringLiteral("laidin.trc"));
    // The same example is written once as JSON and once as a .trc file; with seed 5 all three
    // sources must give equal pictures, so neither format drops anything the simulation uses.
    ASSERT_EQ(Warpcraft({"--example", "laidin", "-o", json}).exitCode, 0);
    ASSERT_EQ(Warpcraft({"--example", "laidin", "-o", trc}).exitCode, 0);
    QStringList pictures;
    for (const QString &design : {QStringLiteral("example:laidin"), json, trc}) {
        pictures << dir.filePath(QStringLiteral("p%1.png").arg(pictures.size()));
        const Result r = Warpcraft({"--simulate", design, "-o", pictures.last(), "--seed", "5"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    EXPECT_EQ(QImage(pictures[0]), QImage(pictures[1]));
    EXPECT_EQ(QImage(pictures[0]), QImage(pictures[2]));
    EXPECT_EQ(Warpcraft({"--example", "velvet", "-o", json}).exitCode, 1);
    // Without -o the example command is wrong usage.
    EXPECT_EQ(Warpcraft({"--example", "laidin"}).exitCode, 2);
    EXPECT_EQ(Warpcraft({"--simulate", dir.filePath("missing.trc"), "-o", json}).exitCode, 1);
}

TEST(OptimizedRunInCommand, PrintsTheProposalPerBarAndCourse)
{
    const Result r = Warpcraft({"--run-in", "example:laidin", "--optimize"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("optimization")));
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // 50 lines in all: laidin has 3 bars of 16 courses, one row each.
    EXPECT_EQ(lines.size(), 2 + 3 * 16); // title, header, 3 bars x 16 courses
    // Some line must be "L3", course 16 and the same values as the last line, so the table ends
    // with the third bar's sixteenth course.
    EXPECT_TRUE(lines.contains(QStringLiteral("L3\t16\t") + lines.last().section(QLatin1Char('\t'), 2)));

    // Without --optimize the guide-bar command answers with the formula proposal.
    const Result formula = Warpcraft({"--run-in", "example:laidin"});
    EXPECT_EQ(formula.exitCode, 0);
    EXPECT_FALSE(formula.out.contains(QStringLiteral("optimization")));
    EXPECT_EQ(Warpcraft({"--run-in"}).exitCode, 2);
}

} // namespace
