// The yarn design commands as a user or a script runs them, without a display.
#include "runwarpcraft.h"

#include "yarn/yarn.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Result = wc::test::CommandResult;
using wc::test::RunWarpcraft;

// Writes the named example through "--yarn-example" as "<name>.yan" in the given folder and
// returns its path. If the command fails, the failure is recorded but the path is still returned,
// so the caller's own checks on the file fail as well.
QString WriteExample(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name + QStringLiteral(".yan"));
    const Result r = RunWarpcraft({QStringLiteral("--yarn-example"), name, QStringLiteral("-o"), path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return path;
}

// A file that cannot be opened yields an empty array instead of an error.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each of the four examples must load at version 411, must carry the dyed flag only for "dyed",
// and must have a preview. Its bytes must match the file of the same name in the source data
// folder.
TEST(YarnCommands, ExamplesAreTheShippedYarnDesigns)
{
    QTemporaryDir dir;
    // WARPCRAFT_SOURCE_DATA_DIR must expand to a string literal, because it is joined with the
    // adjacent literal at compile time.
    const QDir shipped(QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR "/examples/yarn"));
    for (const char *name : {"plain", "melange", "rainbow", "dyed"}) {
        const QString path = WriteExample(dir, QLatin1String(name));
        wc::TYarnData yarn;
        ASSERT_EQ(yarn.Load(path), wc::Status::Ok) << name;
        EXPECT_EQ(yarn.version, 411);
        EXPECT_EQ(yarn.dyed, std::string_view(name) == "dyed" ? 1 : 0) << name;
        EXPECT_FALSE(yarn.preview.isEmpty()) << name;
        // The shipped files are what the command writes (tools/make_examples.sh makes them).
        EXPECT_EQ(FileBytes(path), FileBytes(shipped.filePath(QStringLiteral("%1.yan").arg(QLatin1String(name)))))
            << name;
    }
}

TEST(YarnCommands, YarnImageOfTheWholeRepeat)
{
    QTemporaryDir dir;
    const QString melange = WriteExample(dir, QStringLiteral("melange"));
    wc::TYarnData yarn;
    ASSERT_EQ(yarn.Load(melange), wc::Status::Ok);

    // Runs "--yarn-image" into the temporary folder, adding "--seed" only when a seed is given. It
    // returns the written picture as QImage decodes it, which is a null image if nothing was
    // written.
    auto image = [&](const QString &file, const QString &out, const QString &seed) {
        QStringList args {QStringLiteral("--yarn-image"), file, QStringLiteral("-o"), dir.filePath(out)};
        if (!seed.isEmpty())
            args << QStringLiteral("--seed") << seed;
        const Result r = RunWarpcraft(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QImage(dir.filePath(out));
    };
    const QImage a = image(melange, QStringLiteral("a.png"), QStringLiteral("7"));
    // The picture is as wide as the yarn's stored imageWidth and 100 pixels high.
    EXPECT_EQ(a.size(), QSize(yarn.imageWidth, 100));
    EXPECT_EQ(image(melange, QStringLiteral("b.png"), QStringLiteral("7")), a); // the same seed: the same picture
    // Seed 7 twice gives identical pixels, while seed 8 differs, so the seed drives the drawing.
    EXPECT_NE(image(melange, QStringLiteral("c.png"), QStringLiteral("8")), a);
    EXPECT_EQ(a.pixelColor(0, 0), QColor(Qt::white)); // above the body
    // Halfway down, at y 50, the pixel must be coloured, unlike the white top row.
    EXPECT_NE(a.pixelColor(0, 50), QColor(Qt::white));

    // A dyed yarn's picture is its stored image, as long as the yarn.
    const QString dyed = WriteExample(dir, QStringLiteral("dyed"));
    // With an empty seed no --seed option is passed, and a .bmp output name is accepted.
    const QImage d = image(dyed, QStringLiteral("d.bmp"), QString());
    EXPECT_EQ(d.size(), QSize(800, 100));
}

// Exit code 1 is expected for input that cannot be read or drawn, and 2 for misuse of the command
// line. Each error text must contain the case's phrase.
TEST(YarnCommands, MistakesAreRefused)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.png"));
    const QString missing = dir.filePath(QStringLiteral("missing.yan"));
    struct Case
    {
        QStringList args;
        int exitCode;
        const char *says;
    };
    const QString plain = WriteExample(dir, QStringLiteral("plain"));
    // A yarn without a total count cannot be drawn.
    wc::TYarnData noCount;
    ASSERT_EQ(noCount.Load(plain), wc::Status::Ok);
    // The yarn is loaded from the plain example, and only totalCount is changed to 0 before
    // saving, so that field alone causes the refusal.
    noCount.totalCount = 0;
    const QString noCountPath = dir.filePath(QStringLiteral("nocount.yan"));
    ASSERT_EQ(noCount.Save(noCountPath), wc::Status::Ok);
    // A repeat too long for a JPEG picture (about 84600 pixels).
    wc::TYarnData longYarn;
    ASSERT_EQ(longYarn.Load(plain), wc::Status::Ok);
    // Only the length changes. Written to .jpg, this yarn must be refused with the "at most 65500"
    // message.
    longYarn.length = 8200;
    const QString longPath = dir.filePath(QStringLiteral("long.yan"));
    ASSERT_EQ(longYarn.Save(longPath), wc::Status::Ok);
    const QString damaged = dir.filePath(QStringLiteral("damaged.yan"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first 40 bytes of a valid yarn file make a file that must be reported as damaged.
        file.write(FileBytes(plain).left(40));
    }
    const Case cases[] = {
        {{QStringLiteral("--yarn-image"), missing, QStringLiteral("-o"), out}, 1, "does not exist"},
        {{QStringLiteral("--yarn-image"), damaged, QStringLiteral("-o"), out}, 1, "damaged"},
        {{QStringLiteral("--yarn-image"), noCountPath, QStringLiteral("-o"), out}, 1, "no total count"},
        {{QStringLiteral("--yarn-image"), plain, QStringLiteral("-o"), dir.filePath(QStringLiteral("x.gif"))},
         2,
         ".png"},
        {{QStringLiteral("--yarn-image"), plain}, 2, "usage"},
        {{QStringLiteral("--yarn-image"), longPath, QStringLiteral("-o"), dir.filePath(QStringLiteral("long.jpg"))},
         1,
         "at most 65500"},
        {{QStringLiteral("--yarn-image"), plain, QStringLiteral("-o"), out, QStringLiteral("--seed"),
          QStringLiteral("x")},
         2,
         "--seed"},
        {{QStringLiteral("--yarn-example"), QStringLiteral("boucle"), QStringLiteral("-o"), out}, 2, "plain"},
        {{QStringLiteral("--yarn-example"), QStringLiteral("plain"), QStringLiteral("-o"),
          dir.filePath(QStringLiteral("no/such/folder/p.yan"))},
         1,
         "cannot write"},
    };
    for (const Case &c : cases) {
        const Result r = RunWarpcraft(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
    }
    // None of the refused cases that named out.png may leave that file behind.
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
