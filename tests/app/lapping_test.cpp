// Runs "warpcraft --lapping" as a script would, without a display.

#include "runwarpcraft.h"

#include <gtest/gtest.h>

namespace {

using Output = wc::test::CommandResult;
using wc::test::RunWarpcraft;

// Prepends --lapping to the arguments and sets no environment variables.
Output RunLapping(const QStringList &args)
{
    return RunWarpcraft(QStringList {QStringLiteral("--lapping")} + args);
}

TEST(LappingCommand, JsonGivesTheLinksAndTheLineFormForEveryForm)
{
    // Two links with exit 1 each, plus the canonical line form on one JSON line.
    const QString expected = QStringLiteral("{\"links\": [{\"from\": 1, \"to\": 0, \"exit\": 1}, "
                                            "{\"from\": 1, \"to\": 2, \"exit\": 1}], \"line\": \"1-0/1-2//\"}\n");
    // Four spellings of the same two courses: the line form, digit pairs, a group repeated once,
    // and the editor's one-course-per-line form. All must give identical output and leave standard
    // error empty.
    for (const char *text : {"1-0/1-2//", "10 12", "(10 12) * 1", "1 0   (  1  )\n1 2   (  2  )"}) {
        SCOPED_TRACE(text);
        const Output r = RunLapping({QString::fromLatin1(text), QStringLiteral("--json")});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, expected);
        EXPECT_TRUE(r.err.isEmpty());
    }
}

TEST(LappingCommand, NegativePositionsComeBackInTheLineForm)
{
    // "-1-0" reads as from -1 to 0, and "1--2" as from 1 to -2. The line form keeps the doubled
    // dash, and the exits come out as 0 and -1.
    const Output r = RunLapping({QStringLiteral("-1-0/1--2//"), QStringLiteral("--json")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out,
              QStringLiteral("{\"links\": [{\"from\": -1, \"to\": 0, \"exit\": 0}, "
                             "{\"from\": 1, \"to\": -2, \"exit\": -1}], \"line\": \"-1-0/1--2//\"}\n"));
}

TEST(LappingCommand, PlainOutputListsEveryCourse)
{
    // "* 2" expands the group to four courses. Plain output gives the line form first, then one
    // line per course, numbered from 1.
    const Output r = RunLapping({QStringLiteral("(10 12) * 2")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out,
              QStringLiteral("1-0/1-2/1-0/1-2//\n"
                             "course 1: 1-0, exit 1\n"
                             "course 2: 1-2, exit 1\n"
                             "course 3: 1-0, exit 1\n"
                             "course 4: 1-2, exit 1\n"));
}

TEST(LappingCommand, AParseErrorNamesThePlaceAndExitsWithOne)
{
    // The 'x' is the sixth character of "1-0/1x2//", so columns count from 1.
    const Output r = RunLapping({QStringLiteral("1-0/1x2//"), QStringLiteral("--json")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err,
              QStringLiteral("warpcraft: lapping text, line 1, column 6: a position is expected instead of "
                             "'x'\n"));

    // The text is 21 characters long, and the error is reported at column 22, just past its end.
    // It takes exactly one line.
    const Output repeat = RunLapping({QStringLiteral("(10 12) * 4 + (21 23)")});
    EXPECT_EQ(repeat.exitCode, 1);
    EXPECT_TRUE(repeat.err.contains(QStringLiteral("column 22")));
    EXPECT_EQ(repeat.err.count(QLatin1Char('\n')), 1);
}

TEST(LappingCommand, AReplacedRepeatCountIsNoticed)
{
    // 2501 is cut to 2500 with a warning, yet the exit code stays 0. Counting the "from" keys
    // checks that 2500 links were produced.
    const Output r = RunLapping({QStringLiteral("(10) * 2501"), QStringLiteral("--json")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, QStringLiteral("warpcraft: Too big number! reset to 2500\n"));
    EXPECT_EQ(r.out.count(QStringLiteral("\"from\"")), 2500);
    // A count of 0 is refused and says so.
    const Output zero = RunLapping({QStringLiteral("(10) * 0")});
    EXPECT_EQ(zero.exitCode, 1);
    EXPECT_TRUE(zero.err.contains(QStringLiteral("repeat count of 0"))) << zero.err.toStdString();
    // A refused count writes nothing to standard output.
    EXPECT_TRUE(zero.out.isEmpty());
}

TEST(LappingCommand, TheEditorsLineFormOfOneCourseReadsBack)
{
    // The editor's form with wide spacing before the parentheses still reads as one course, 1-0.
    const Output r = RunLapping({QStringLiteral("1 0                (  1  )")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("1-0//\n"))) << r.out.toStdString();
}

TEST(LappingCommand, WrongUsageExitsWithTwo)
{
    // Each of these exits with 2: no text, an unknown output option, or a second text argument.
    EXPECT_EQ(RunLapping({}).exitCode, 2);
    EXPECT_EQ(RunLapping({QStringLiteral("10 12"), QStringLiteral("--xml")}).exitCode, 2);
    EXPECT_EQ(RunLapping({QStringLiteral("10"), QStringLiteral("12")}).exitCode, 2);
}

} // namespace
