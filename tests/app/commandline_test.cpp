// Runs the program's own command line as a user would, without a display.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

Result RunWarpcraft(const QStringList &args, bool withDisplay = false)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (withDisplay)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(WARPCRAFT_BINARY), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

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
    const Result r = RunWarpcraft({QStringLiteral("--info")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Guide bars: 2")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Courses: 16")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("2-3/1-0/2-3/1-0")));
}

TEST(CommandLine, WrongUsageExitsWithTwo)
{
    const Result r = RunWarpcraft({QStringLiteral("--no-such-option")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--no-such-option")));
}

TEST(CommandLine, NoDisplayRunsTheDemoInsteadOfAborting)
{
    const Result r = RunWarpcraft({});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("No display found")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Guide bars: 2")));
}

} // namespace
