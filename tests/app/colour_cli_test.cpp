// The colour look-up commands, run as a script would run them.
#include "runwarpcraft.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Result = wc::test::CommandResult;
using wc::test::RunWarpcraft;

// Runs the program with the given arguments. When dataDir is non-empty it is handed over as
// WARPCRAFT_DATA_DIR; when it is empty no variable is set at all.
Result RunColourCommand(const QStringList &args, const QString &dataDir = QString())
{
    QMap<QString, QString> environment;
    if (!dataDir.isEmpty())
        environment.insert(QStringLiteral("WARPCRAFT_DATA_DIR"), dataDir);
    return RunWarpcraft(args, environment);
}

TEST(ColourCommands, PrinterColourAsJson)
{
    // This is the whole JSON line for the first printer colour, including the trailing newline.
    // The comparison is exact, so field order and spacing matter too.
    const QString want
        = QStringLiteral("{\"kind\": 0, \"page\": 1, \"number\": 0, \"rgb\": [0, 0, 0], \"cmy\": [255, 255, 255], "
                         "\"hls\": [999, 0, 0], \"code\": \"1-1:1\", \"kindName\": \"Printer Color\"}\n");
    // Both spellings must give the same output, so leading zeros in the code parts are ignored.
    // The printed code is always the short form "1-1:1".
    for (const char *code : {"1-1:1", "01-01:01"}) {
        const Result r
            = RunColourCommand({QStringLiteral("--colour"), QString::fromLatin1(code), QStringLiteral("--json")});
        EXPECT_EQ(r.exitCode, 0) << code;
        EXPECT_EQ(r.out, want) << code;
    }
    // The code's last part 12 comes back as "number": 11, so the number field counts from zero.
    // The echoed code drops the leading zero of "01".
    const Result light
        = RunColourCommand({QStringLiteral("--colour"), QStringLiteral("38-01:12"), QStringLiteral("--json")});
    EXPECT_EQ(light.exitCode, 0);
    EXPECT_TRUE(light.out.startsWith(QStringLiteral("{\"kind\": 0, \"page\": 548, \"number\": 11,")))
        << light.out.toStdString();
    EXPECT_TRUE(light.out.contains(QStringLiteral("\"code\": \"38-1:12\"")));
}

TEST(ColourCommands, LibraryCodesAsText)
{
    // A four-digit code with no dashes resolves to kind 3. The text form starts with the kind line
    // and repeats the code as typed.
    const Result r = RunColourCommand({QStringLiteral("--colour"), QStringLiteral("0042")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Kind: 3 (LM Standard Color)\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Code: 0042\n")));
    // Names match regardless of case: "CHALK" is printed back as "Chalk" under the PT 1000 kind.
    const Result named
        = RunColourCommand({QStringLiteral("--colour"), QStringLiteral("CHALK"), QStringLiteral("--json")});
    EXPECT_EQ(named.exitCode, 0);
    EXPECT_TRUE(named.out.contains(QStringLiteral("\"code\": \"Chalk\", \"kindName\": \"PT 1000 Color\"}")));
}

TEST(ColourCommands, NearestColourOfEachLibrary)
{
    // Pure black, with no '#', is an exact match for the same printer colour that "1-1:1" gives
    // above.
    const Result exact
        = RunColourCommand({QStringLiteral("--nearest"), QStringLiteral("000000"), QStringLiteral("--json")});
    EXPECT_EQ(exact.exitCode, 0);
    EXPECT_TRUE(exact.out.contains(QStringLiteral("\"code\": \"1-1:1\"")));
    // Each --library value is paired with the kind name its answer must carry.
    const struct
    {
        const char *library;
        const char *kindName;
    } cases[] = {{"printer", "Printer Color"},
                 {"standard", "LM Standard Color"},
                 {"textile", "LM Textile Color"},
                 {"pt1000", "PT 1000 Color"},
                 {"pttextile", "PT Textile Color"}};
    // The same colour is searched in every library. Only the reported kind is checked, not which
    // colour wins.
    for (const auto &c : cases) {
        const Result r
            = RunColourCommand({QStringLiteral("--nearest"), QStringLiteral("#8040c0"), QStringLiteral("--library"),
                                QString::fromLatin1(c.library), QStringLiteral("--json")});
        EXPECT_EQ(r.exitCode, 0) << c.library;
        EXPECT_TRUE(r.out.contains(QStringLiteral("\"kindName\": \"%1\"").arg(QLatin1String(c.kindName))))
            << r.out.toStdString();
    }
}

TEST(ColourCommands, FailuresAndWrongUsage)
{
    // Exit code 1 means a well-formed request that found nothing: an unknown printer code or an
    // unknown name.
    EXPECT_EQ(RunColourCommand({QStringLiteral("--colour"), QStringLiteral("38-1:13")}).exitCode, 1);
    EXPECT_EQ(RunColourCommand({QStringLiteral("--colour"), QStringLiteral("no such code")}).exitCode, 1);
    // Exit code 2 means wrong usage: a missing value, five hex digits, an unknown library, or an
    // extra option.
    EXPECT_EQ(RunColourCommand({QStringLiteral("--colour")}).exitCode, 2);
    EXPECT_EQ(RunColourCommand({QStringLiteral("--nearest"), QStringLiteral("12345")}).exitCode, 2);
    EXPECT_EQ(RunColourCommand({QStringLiteral("--nearest"), QStringLiteral("123456"), QStringLiteral("--library"),
                                QStringLiteral("paint")})
                  .exitCode,
              2);
    EXPECT_EQ(
        RunColourCommand({QStringLiteral("--colour"), QStringLiteral("0042"), QStringLiteral("--extra")}).exitCode,
        2);

    // Without library files only the printer colours are there.
    QTemporaryDir empty;
    // The data directory points at a fresh empty folder, so the standard library has nothing to
    // search. The command exits with 1 and writes a message to standard error.
    const Result none = RunColourCommand({QStringLiteral("--nearest"), QStringLiteral("123456"),
                                          QStringLiteral("--library"), QStringLiteral("standard")},
                                         empty.path());
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_FALSE(none.err.isEmpty());
    // The four-digit library code from above also fails here, which shows that this lookup depends
    // on the data directory.
    EXPECT_EQ(RunColourCommand({QStringLiteral("--colour"), QStringLiteral("0042")}, empty.path()).exitCode, 1);
    // Without --library the nearest search still succeeds against the empty folder.
    EXPECT_EQ(RunColourCommand({QStringLiteral("--nearest"), QStringLiteral("123456")}, empty.path()).exitCode, 0);
}

} // namespace
