// Draws lapping charts from the command line as a user would, without a display.
#include "runwarpcraft.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Result = wc::test::CommandResult;
using wc::test::RunWarpcraft;

Result RunChart(const QStringList &args)
{
    return RunWarpcraft(args,
                        {{QStringLiteral("WARPCRAFT_DATA_SOURCE"), QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR)}});
}

// One bar of four courses: a laid-in course at needle 3, then 1-0 / 1-2 / 1-0, in a red yarn; the
// chart settings ask for white paper.
QString WriteDesign(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("d.json"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "warpcraft-design", "version": 1,
        "mainData": {"bars": 1, "courses": 4},
        "document": {"yarns": [{"color": 255}],
                     "bars": [{"chain": [{"from": 3, "to": 3}, {"from": 1, "to": 0}, {"from": 1, "to": 2},
                                         {"from": 1, "to": 0}]}]},
        "chart": {"backgroundIndex": 2, "zoom": 2}})");
    return path;
}

TEST(ChartCommand, DrawsEveryCourseAtTheDesignsZoom)
{
    QTemporaryDir dir;
    const QString design = WriteDesign(dir);
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    const Result r = RunChart({QStringLiteral("--chart"), design, QStringLiteral("-o"), png});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage chart(png);
    // Zoom 2 ("X 1/2"): 10-pixel cells, 150 needle spaces, 4 courses.
    ASSERT_EQ(chart.size(), QSize(1500, 40));
    // The laid-in course: a tick on needle 3, X(3) = 1499 - 30, from y(0) + r down to y(0) - r.
    const int x = 1499 - 30;
    const int y = 40 - 1 - 5; // centre of course 1
    EXPECT_EQ(chart.pixelColor(x, y), QColor(Qt::red));
    EXPECT_EQ(chart.pixelColor(x, y - 2), QColor(Qt::red));
    EXPECT_EQ(chart.pixelColor(x - 5, y), QColor(Qt::white)); // white paper beside it
}

TEST(ChartCommand, ZoomWidthAndFormats)
{
    QTemporaryDir dir;
    const QString design = WriteDesign(dir);
    const struct
    {
        QStringList extra;
        QString name;
        QSize size;
    } cases[] = {
        {{QStringLiteral("--zoom"), QStringLiteral("1")}, QStringLiteral("a.png"), {750, 20}},
        {{QStringLiteral("--zoom"), QStringLiteral("16"), QStringLiteral("--width"), QStringLiteral("12")},
         QStringLiteral("b.bmp"),
         {960, 320}},
        {{QStringLiteral("--width"), QStringLiteral("20")}, QStringLiteral("c.jpg"), {200, 40}},
    };
    for (const auto &c : cases) {
        const QString out = dir.filePath(c.name);
        QStringList args {QStringLiteral("--chart"), design, QStringLiteral("-o"), out};
        args << c.extra;
        const Result r = RunChart(args);
        ASSERT_EQ(r.exitCode, 0) << c.name.toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(QImage(out).size(), c.size) << c.name.toStdString();
    }
}

TEST(ChartCommand, ReadsDesignFiles)
{
    QTemporaryDir dir;
    const QString trc = dir.filePath(QStringLiteral("d.trc"));
    ASSERT_EQ(RunChart({QStringLiteral("--convert"), WriteDesign(dir), trc}).exitCode, 0);
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_EQ(RunChart({QStringLiteral("--chart"), trc, QStringLiteral("-o"), png}).exitCode, 0);
    EXPECT_EQ(QImage(png).size(), QSize(1500, 40));
}

TEST(ChartCommand, WrongUsageAndFailures)
{
    QTemporaryDir dir;
    const QString design = WriteDesign(dir);
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    const QStringList usage[] = {
        {QStringLiteral("--chart"), design},
        {QStringLiteral("--chart"), QStringLiteral("-o"), png},
        {QStringLiteral("--chart"), design, QStringLiteral("-o"), png, QStringLiteral("--zoom"),
         QStringLiteral("3")},
        {QStringLiteral("--chart"), design, QStringLiteral("-o"), png, QStringLiteral("--zoom"),
         QStringLiteral("0")},
        {QStringLiteral("--chart"), design, QStringLiteral("-o"), png, QStringLiteral("--zoom")},
        {QStringLiteral("--chart"), design, QStringLiteral("-o"), dir.filePath(QStringLiteral("chart.txt"))},
        {QStringLiteral("--chart"), design, QStringLiteral("-o"), png, QStringLiteral("extra")},
    };
    for (const QStringList &args : usage)
        EXPECT_EQ(RunChart(args).exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();

    const Result missing = RunChart(
        {QStringLiteral("--chart"), dir.filePath(QStringLiteral("none.trc")), QStringLiteral("-o"), png});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.count(QLatin1Char('\n')), 1);

    // A chart too large for a picture is refused, not attempted.
    const Result huge
        = RunChart({QStringLiteral("--chart"), design, QStringLiteral("-o"), png, QStringLiteral("--zoom"),
                    QStringLiteral("16"), QStringLiteral("--width"), QStringLiteral("100000")});
    EXPECT_EQ(huge.exitCode, 1);
    EXPECT_TRUE(huge.err.contains(QStringLiteral("too large")));
    EXPECT_FALSE(QFile::exists(png));
}

} // namespace

namespace {

TEST(ChartCommand, ThreadedAndCroppedChartsShowOnlyTheNeedlesInUse)
{
    QTemporaryDir dir;
    const QString design = WriteDesign(dir);
    const QString cropped = dir.filePath(QStringLiteral("cropped.png"));
    const QString threaded = dir.filePath(QStringLiteral("threaded.png"));
    Result r
        = RunChart({QStringLiteral("--chart"), design, QStringLiteral("-o"), cropped, QStringLiteral("--crop")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = RunChart({QStringLiteral("--chart"), design, QStringLiteral("-o"), threaded, QStringLiteral("--threaded")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // Lapping from needle 0 to 3, one free column each side: 6 columns of 10 pixels, the rightmost
    // being the column right of needle 0.
    const QImage crop(cropped);
    ASSERT_EQ(crop.size(), QSize(60, 40));
    const int y = 40 - 1 - 5;
    EXPECT_EQ(crop.pixelColor(59 - 10 - 30, y), QColor(Qt::red)); // the laid-in tick on needle 3
    // Threaded: a full set repeats every needle, so whole repeats are added up to 12 columns, and
    // the tick shows on every needle that is not cut off by the edge.
    const QImage full(threaded);
    ASSERT_EQ(full.size(), QSize(120, 40));
    int ticks = 0;
    for (int needle = 0; needle < 10; ++needle)
        ticks += full.pixelColor(119 - 10 - 10 * needle, y) == QColor(Qt::red);
    EXPECT_GE(ticks, 8);
    // A width given on the command line still wins.
    r = RunChart({QStringLiteral("--chart"), design, QStringLiteral("-o"), threaded, QStringLiteral("--threaded"),
                  QStringLiteral("--width"), QStringLiteral("20")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QImage(threaded).width(), 200);
}

} // namespace
