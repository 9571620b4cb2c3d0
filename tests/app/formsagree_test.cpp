// A design and its design file give the same results on the command line: the summary, both run-in
// proposals, the chart and the simulated picture.
#include "runwarpcraft.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Result = wc::test::CommandResult;

// Runs the program with WARPCRAFT_DATA_SOURCE set to the source data folder.
Result Warpcraft(const QStringList &args)
{
    return wc::test::RunWarpcraft(
        args, {{QStringLiteral("WARPCRAFT_DATA_SOURCE"), QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR)}});
}

// A JSON that leaves the reader work to do: a short chain, a long one, short course states, a bar repeated
// on the chart only through the chart section, a short treatment list.
const char *const kDesign = R"({"format": "warpcraft-design", "version": 1,
    "mainData": {"bars": 3, "courses": 6, "coursesPerCm": 18.5},
    "document": {"yarns": [{"count": 50, "filaments": 24, "color": 255}, {"count": 20, "filaments": 1, "color": 65280}],
                 "bars": [{"chain": [{"from": 1, "to": 0}, {"from": 1, "to": 2}],
                           "courseStates": [{"runIn": 1400, "defaultRunIn": 0, "runInRatio": 100}]},
                          {"lapping": "1-0/2-3/1-0/2-3/1-0/2-3/4-5/6-7//",
                           "threading": [{"yarnIndex": 1, "needleCount": 2, "threaded": true, "mark": false},
                                         {"yarnIndex": 0, "needleCount": 1, "threaded": false, "mark": false}]},
                          {"lapping": "0-0/1-1//", "visibleInChart": false}]},
    "chart": {"repeatChecks": [false, true, false, false, false, false, false], "zoom": 2},
    "treatment": {"method": 1, "courseMarks": [[true, true, false, false, false, false, false]]}})";

TEST(FormsAgree, ADesignAndItsDesignFileGiveTheSameResults)
{
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("d.json"));
    const QString trc = dir.filePath(QStringLiteral("d.trc"));
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kDesign);
    file.close();
    // Every later comparison reads the trc written here. ASSERT stops the test if conversion
    // fails, instead of comparing against a missing file.
    const Result converted = Warpcraft({QStringLiteral("--convert"), json, trc});
    ASSERT_EQ(converted.exitCode, 0) << converted.err.toStdString();

    // These commands print text whose output must be the same for the JSON and the trc.
    const QList<QStringList> textCommands = {
        {QStringLiteral("--info")},
        {QStringLiteral("--run-in")},
        {QStringLiteral("--run-in"), QStringLiteral("--json")},
        {QStringLiteral("--run-in"), QStringLiteral("--optimize")},
    };
    for (const QStringList &command : textCommands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        // The design path goes right after the command, and the remaining options follow it. For
        // example, {"--run-in", "--json"} becomes "--run-in d.json --json".
        const Result a = Warpcraft(QStringList {command.first(), json} + command.mid(1));
        const Result b = Warpcraft(QStringList {command.first(), trc} + command.mid(1));
        ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
        EXPECT_EQ(b.exitCode, 0) << b.err.toStdString();
        // The summary names the file it read; everything else is the same.
        EXPECT_EQ(a.out.section(QLatin1Char('\n'), 1), b.out.section(QLatin1Char('\n'), 1));
        // This guards against both outputs being empty and so comparing equal.
        EXPECT_FALSE(a.out.isEmpty());
    }

    // --simulate gets a fixed seed so both runs draw the same fabric.
    const QList<QStringList> pictureCommands = {
        {QStringLiteral("--chart")},
        {QStringLiteral("--simulate"), QStringLiteral("--seed"), QStringLiteral("3")},
    };
    for (const QStringList &command : pictureCommands) {
        SCOPED_TRACE(command.first().toStdString());
        QList<QImage> pictures;
        for (const QString &design : {json, trc}) {
            // The name uses the number of pictures gathered so far, so the JSON run writes p0.png
            // and the trc run writes p1.png.
            const QString png = dir.filePath(QStringLiteral("p%1.png").arg(pictures.size()));
            const Result r
                = Warpcraft(QStringList {command.first(), design, QStringLiteral("-o"), png} + command.mid(1));
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            pictures << QImage(png);
        }
        EXPECT_FALSE(pictures[0].isNull());
        // QImage equality compares size, format and every pixel.
        EXPECT_EQ(pictures[0], pictures[1]);
    }
}

TEST(FormsAgree, RefusedValuesAreNamedAndExitWithOne)
{
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("bad.json"));
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A positive but tiny courses-per-cm value. Both run-in modes must refuse it, naming the field
    // and writing nothing to standard output.
    file.write(R"({"format": "warpcraft-design", "version": 1, "mainData": {"coursesPerCm": 5e-324}})");
    file.close();
    for (const QStringList &args : {QStringList {QStringLiteral("--run-in"), json, QStringLiteral("--optimize")},
                                    QStringList {QStringLiteral("--run-in"), json}}) {
        const Result r = Warpcraft(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("mainData.coursesPerCm"))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    // First bytes that are not a design file's.
    const QString png = dir.filePath(QStringLiteral("picture.trc"));
    // A real PNG saved under a .trc name. The extension is not enough, and reading stops with "not
    // a design file".
    QImage(4, 4, QImage::Format_RGB32).save(png, "PNG");
    const Result r = Warpcraft({QStringLiteral("--info"), png});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("not a design file"))) << r.err.toStdString();
}

} // namespace
