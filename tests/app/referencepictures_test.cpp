// The simulated pictures of the shipped examples stay exactly what they were: face and back, with and
// without randomness, with and without finishing, compared pixel for pixel with the pictures kept in
// tests/app/reference. Work on the speed of the simulation must leave every one of them unchanged.
//
// After a change that is meant to change pictures, write them again with
//   WARPCRAFT_WRITE_REFERENCES=1 build/test/tests/app_tests --gtest_filter='ReferencePictures.*'
// and look at every changed picture before committing it.
#include "runwarpcraft.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc::test {
namespace {

QString ReferenceFolder()
{
    return QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR "/../tests/app/reference");
}

QStringList ShippedExamples()
{
    const QDir folder(QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR "/examples"));
    return folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

// The example with randomness on or off and, with finishing, every course of every bar finished by
// shearing (or raising, every other example).
QByteArray Variant(const QByteArray &json, bool randomness, bool finishing, int index)
{
    QJsonObject design = QJsonDocument::fromJson(json).object();
    QJsonObject simulation = design.value(QStringLiteral("simulation")).toObject();
    simulation.insert(QStringLiteral("randomness"), randomness ? 1 : 0);
    design.insert(QStringLiteral("simulation"), simulation);
    if (finishing) {
        QJsonObject treatment = design.value(QStringLiteral("treatment")).toObject();
        QJsonArray marks = treatment.value(QStringLiteral("courseMarks")).toArray();
        for (qsizetype c = 0; c < marks.size(); ++c) {
            QJsonArray row = marks.at(c).toArray();
            for (qsizetype b = 0; b < row.size(); ++b)
                row.replace(b, true);
            marks.replace(c, row);
        }
        treatment.insert(QStringLiteral("courseMarks"), marks);
        treatment.insert(QStringLiteral("method"), index % 2 == 0 ? 1 : 2);
        design.insert(QStringLiteral("treatment"), treatment);
    }
    return QJsonDocument(design).toJson();
}

TEST(ReferencePictures, EveryShippedExampleSimulatesToItsReferencePicture)
{
    const bool write = qEnvironmentVariableIsSet("WARPCRAFT_WRITE_REFERENCES");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList examples = ShippedExamples();
    ASSERT_GE(examples.size(), 5);
    int compared = 0;
    for (int index = 0; index < examples.size(); ++index) {
        QFile file(QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR "/examples/") + examples[index]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray json = file.readAll();
        const QString base = QFileInfo(examples[index]).completeBaseName();
        for (const bool randomness : {false, true}) {
            for (const bool finishing : {false, true}) {
                const QString variant = dir.filePath(QStringLiteral("%1-%2-%3.json")
                                                         .arg(base)
                                                         .arg(randomness ? "random" : "plain")
                                                         .arg(finishing ? "finished" : "grey"));
                QFile out(variant);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(Variant(json, randomness, finishing, index));
                out.close();
                for (const bool back : {false, true}) {
                    const QString name = QStringLiteral("%1-%2-%3-%4.png")
                                             .arg(base)
                                             .arg(back ? "back" : "face")
                                             .arg(randomness ? "random" : "plain")
                                             .arg(finishing ? "finished" : "grey");
                    SCOPED_TRACE(name.toStdString());
                    const QString made = dir.filePath(name);
                    QStringList args {"--simulate", variant, "-o", made, "--seed", "7"};
                    if (back)
                        args << "--back";
                    const CommandResult result = RunWarpcraft(args);
                    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
                    const QString reference = ReferenceFolder() + QLatin1Char('/') + name;
                    if (write) {
                        QDir().mkpath(ReferenceFolder());
                        QFile::remove(reference);
                        ASSERT_TRUE(QFile::copy(made, reference));
                        continue;
                    }
                    const QImage expected(reference);
                    ASSERT_FALSE(expected.isNull()) << "no reference picture " << reference.toStdString();
                    const QImage actual(made);
                    ASSERT_EQ(actual.size(), expected.size());
                    EXPECT_EQ(actual.convertToFormat(QImage::Format_RGB32),
                              expected.convertToFormat(QImage::Format_RGB32));
                    ++compared;
                }
            }
        }
    }
    if (write)
        GTEST_SKIP() << "reference pictures written to " << ReferenceFolder().toStdString();
    EXPECT_EQ(compared, examples.size() * 8);
}

} // namespace
} // namespace wc::test
