/*
 * Tests the lapping notations that turn text into a bar's chain of links and back. The line form
 * has one course per line or courses joined by "/" and ended by "//". The compact form uses digit
 * codes, and the repeat form uses parenthesised groups with counts. The file also covers the
 * CodeArray reader and ChainFromText, which detects the form and builds a whole chain with exits.
 * Round-trip tests write a chain in each form and read it into a bar prefilled with marker values,
 * so a course the reader skips shows up. Fault tests check the kind, index, line and column, and
 * that a failing read leaves the bar as it was.
 */
#include "document/tex.h"
#include "lapping/codearray.h"
#include "lapping/compactform.h"
#include "lapping/lappingtext.h"
#include "lapping/lineform.h"
#include "lapping/tricoteldata.h"

#include "document/texlayer.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

using K = NotationFaultKind;

// Builds the expected chain from from/to pairs and lets RecomputeExits fill in the exits, so it
// matches what ChainFromText returns.
std::vector<ChainLink> Chain(std::initializer_list<std::pair<int, int>> pairs)
{
    Tex bar;
    for (auto [f, t] : pairs)
        bar.chain.push_back({f, t, 0});
    bar.RecomputeExits();
    return bar.chain;
}

// Sizes the bar to the chain's length before taking the chain, so writers see one course per link.
Tex BarWith(const std::vector<ChainLink> &chain)
{
    Tex bar;
    bar.Resize(static_cast<int32_t>(chain.size()));
    bar.chain = chain;
    return bar;
}

// A bar of `courses` courses whose links all hold 7-7 with exit 99, to see what a read changes.
Tex MarkedBar(int courses)
{
    Tex bar;
    bar.Resize(courses);
    for (ChainLink &link : bar.chain)
        link = {7, 7, 99};
    return bar;
}

// Keeps only from and to, because the line and compact readers leave exits as they were (see the
// 99 exits below).
std::vector<std::pair<int, int>> Positions(const std::vector<ChainLink> &chain)
{
    std::vector<std::pair<int, int>> out;
    for (const ChainLink &link : chain)
        out.emplace_back(link.from, link.to);
    return out;
}

struct RealLapping
{
    const char *name;
    std::vector<ChainLink> chain;
    const char *joined;
    const char *compact; // nullptr when the compact form cannot hold the chain
};

// "wide lapping" shows positions above 9 written with a comma in the compact form. "shifted below
// zero" has no compact form because the compact writer refuses negative positions. In "1--2" the
// first dash separates the positions and the second is a sign.
const RealLapping kRealLappings[] = {
    {"pillar", Chain({{1, 0}, {0, 1}}), "1-0/0-1//", "10 01 "},
    {"tricot", Chain({{1, 0}, {1, 2}}), "1-0/1-2//", "10 12 "},
    {"locknit", Chain({{1, 0}, {2, 3}}), "1-0/2-3//", "10 23 "},
    {"satin", Chain({{1, 0}, {3, 4}}), "1-0/3-4//", "10 34 "},
    {"sharkskin", Chain({{1, 0}, {4, 5}}), "1-0/4-5//", "10 45 "},
    {"laid-in", Chain({{0, 0}, {3, 3}}), "0-0/3-3//", "00 33 "},
    {"atlas", Chain({{1, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 3}, {3, 2}, {2, 1}, {1, 0}}),
     "1-0/1-2/2-3/3-4/4-3/3-2/2-1/1-0//", "10 12 23 34 43 32 21 10 "},
    {"two-needle overlap", Chain({{0, 2}, {2, 0}}), "0-2/2-0//", "02 20 "},
    {"wide lapping", Chain({{12, 10}, {1, 0}, {10, 2}}), "12-10/1-0/10-2//", "12,10 10 10,2 "},
    {"shifted below zero", Chain({{-1, 0}, {1, -2}, {-3, -3}}), "-1-0/1--2/-3--3//", nullptr},
};

TEST(LappingNotation, RealLappingsRoundTripThroughEveryForm)
{
    for (const RealLapping &lapping : kRealLappings) {
        SCOPED_TRACE(lapping.name);
        const Tex bar = BarWith(lapping.chain);

        // Editor line form: written, read back into a bar of other values.
        Tex lineBar = MarkedBar(static_cast<int>(lapping.chain.size()));
        // The chain is read into a marked bar, so any course left at 7-7 would fail the
        // comparison.
        ASSERT_TRUE(ReadLineForm(&lineBar, WriteLineForm(bar).join(QLatin1Char('\n'))).Ok());
        EXPECT_EQ(Positions(lineBar.chain), Positions(lapping.chain));

        // Joined line form: exact text and a whole chain with its exits.
        EXPECT_EQ(WriteJoinedLineForm(bar), QString::fromLatin1(lapping.joined));
        const LappingChain joined = ChainFromText(QString::fromLatin1(lapping.joined));
        ASSERT_TRUE(joined.Ok()) << joined.fault.Message().toStdString();
        EXPECT_EQ(joined.form, LappingForm::Line);
        EXPECT_EQ(joined.chain, lapping.chain);

        // Compact form, where it can hold the chain.
        int32_t negativeCourse = -1;
        const std::optional<QString> compact = WriteCompactForm(bar, &negativeCourse);
        // If the table has no compact text, the writer must refuse the chain, and the compact
        // checks are skipped.
        if (!lapping.compact) {
            EXPECT_FALSE(compact);
            continue;
        }
        ASSERT_TRUE(compact);
        EXPECT_EQ(*compact, QString::fromLatin1(lapping.compact));
        Tex compactBar = MarkedBar(static_cast<int>(lapping.chain.size()));
        ASSERT_TRUE(ApplyCompactForm(&compactBar, *compact).Ok());
        EXPECT_EQ(Positions(compactBar.chain), Positions(lapping.chain));
        const LappingChain fromCompact = ChainFromText(*compact);
        ASSERT_TRUE(fromCompact.Ok());
        EXPECT_EQ(fromCompact.form, LappingForm::Compact);
        EXPECT_EQ(fromCompact.chain, lapping.chain);
    }
}

TEST(LineForm, WritesPaddedLinesWithCourseNumbers)
{
    // The blanks before the course number shrink as the positions get longer, and "123 45" gets
    // none at all.
    const Tex bar = BarWith(Chain({{1, 0}, {12, 3}, {12, 10}, {123, 45}, {-1, 0}}));
    const QStringList lines = WriteLineForm(bar);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("1 0") + QString(16, QLatin1Char(' ')) + QStringLiteral("(  1  )"));
    EXPECT_EQ(lines[1], QStringLiteral("12 3") + QString(14, QLatin1Char(' ')) + QStringLiteral("(  2  )"));
    EXPECT_EQ(lines[2], QStringLiteral("12 10") + QString(12, QLatin1Char(' ')) + QStringLiteral("(  3  )"));
    EXPECT_EQ(lines[3], QStringLiteral("123 45(  4  )"));
    EXPECT_EQ(lines[4], QStringLiteral("-1 0") + QString(14, QLatin1Char(' ')) + QStringLiteral("(  5  )"));
    // A bar without courses writes only the terminator.
    EXPECT_EQ(WriteJoinedLineForm(Tex {}), QStringLiteral("//"));
}

TEST(LineForm, ReadsTheSeparatorsAndSignsOfACourse)
{
    const struct
    {
        const char *text;
        int from;
        std::optional<int> to;
    } cases[] = {
        {"1 0", 1, 0},
        {"  12   3   (  1  )", 12, 3},
        {"1-2", 1, 2}, // a dash straight after the first position separates
        {"1 - 2", 1, 2},
        {"1 -2", 1, -2}, // a dash after blanks before a digit is a sign
        {"1--2", 1, -2},
        {"1 - -2", 1, -2},
        {"-1-0", -1, 0},
        {"-1 -0", -1, 0},
        {"3\t4\r", 3, 4},
        {"5", 5, std::nullopt}, // only the first position
        {"5 (  9  )", 5, std::nullopt},
        {"-2147483648-2147483647", INT32_MIN, INT32_MAX},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const NotationParse parse = ParseLineForm(QString::fromLatin1(c.text));
        ASSERT_TRUE(parse.Ok()) << parse.fault.Message().toStdString();
        ASSERT_EQ(parse.courses.size(), 1u);
        EXPECT_EQ(parse.courses[0].from, c.from);
        EXPECT_EQ(parse.courses[0].to, c.to);
    }
}

TEST(LineForm, ReadingChangesOnlyTheCoursesThatHaveALine)
{
    // Fewer lines than courses: the rest keep their values; only from and to change, never the exit.
    Tex bar = MarkedBar(4);
    // "5" sets only from, so course 2 keeps to = 7. The final newline adds no course.
    ASSERT_TRUE(ReadLineForm(&bar, QStringLiteral("1 0      (  1  )\n5\n")).Ok());
    EXPECT_EQ(bar.chain, (std::vector<ChainLink> {{1, 0, 99}, {5, 7, 99}, {7, 7, 99}, {7, 7, 99}}));

    // More lines than courses: the extra lines are ignored, and "/" items count as lines.
    Tex small = MarkedBar(2);
    // One line holding three "/" items gives three courses, and only the first two fit the bar.
    ASSERT_TRUE(ReadLineForm(&small, QStringLiteral("1-0/1-2/2-3\n3-4\n")).Ok());
    EXPECT_EQ(Positions(small.chain), (std::vector<std::pair<int, int>> {{1, 0}, {1, 2}}));

    // Blank lines and "/" after the last course are allowed, a trailing "/" on each line too.
    const NotationParse tail = ParseLineForm(QStringLiteral("1-0/\r\n1-2//\n\n  \n"));
    ASSERT_TRUE(tail.Ok());
    EXPECT_EQ(tail.courses.size(), 2u);
}

TEST(LineForm, AWrongTextChangesNothingAndSaysWhere)
{
    Tex bar = MarkedBar(3);
    const Tex before = bar;
    // The index is counted from 0 over the whole text: "1 0\n" and "1 2\n" take 8 characters and
    // "2 " two more, so 'x' sits at 10. The line and column are counted from 1.
    const NotationFault fault = ReadLineForm(&bar, QStringLiteral("1 0\n1 2\n2 x"));
    EXPECT_EQ(fault.kind, K::UnexpectedCharacter);
    EXPECT_EQ(fault.index, 10);
    EXPECT_EQ(fault.line, 3);
    EXPECT_EQ(fault.column, 3);
    EXPECT_EQ(fault.Message(), QStringLiteral("line 3, column 3: unexpected character 'x'"));
    EXPECT_TRUE(bar.SameContent(before));
}

// An expected fault: the index counts from 0 in the whole text, while line and column count from
// 1.
struct Malformed
{
    const char *text;
    K kind;
    int index;
    int line;
    int column;
};

// Besides the position, every fault must also give a non-empty reason.
void ExpectFault(const NotationFault &fault, const Malformed &c)
{
    EXPECT_EQ(fault.kind, c.kind);
    EXPECT_EQ(fault.index, c.index);
    EXPECT_EQ(fault.line, c.line);
    EXPECT_EQ(fault.column, c.column);
    EXPECT_FALSE(fault.Reason().isEmpty());
}

TEST(LineForm, MalformedTextsNameTheirFault)
{
    // In "2-0/1--2147483649", index 6 is the sign of a value one below INT32_MIN, so the fault
    // points at the start of the number that does not fit.
    const Malformed cases[] = {
        {"", K::EmptyText, 0, 1, 1},
        {"/ //\n", K::EmptyText, 0, 1, 1},
        {"1-0\n\n1-2", K::EmptyCourse, 4, 2, 1},
        {"1-0//1-2", K::EmptyCourse, 4, 1, 5},
        {"1-0/x-2", K::ExpectedPosition, 4, 1, 5},
        {"1 0\n1-", K::ExpectedPosition, 6, 2, 3},
        {"1---2", K::ExpectedPosition, 2, 1, 3},
        {"1 0 2", K::UnexpectedCharacter, 4, 1, 5},
        {"1 0 (  1", K::UnexpectedCharacter, 4, 1, 5},
        {"1 0 (  1 x )", K::UnexpectedCharacter, 9, 1, 10},
        {"1-0/99999999999-0", K::PositionTooLarge, 4, 1, 5},
        {"2-0/1--2147483649", K::PositionTooLarge, 6, 1, 7},
    };
    for (const Malformed &c : cases) {
        SCOPED_TRACE(c.text);
        const NotationParse parse = ParseLineForm(QString::fromLatin1(c.text));
        // A failed parse returns no courses at all, not the ones read before the fault.
        EXPECT_TRUE(parse.courses.empty());
        ExpectFault(parse.fault, c);
    }
    // A whole chain needs both positions of every course.
    const LappingChain chain = ChainFromLineForm(QStringLiteral("1 0\n2 (  2  )"));
    ExpectFault(chain.fault, {"", K::ExpectedPosition, 6, 2, 3});
    EXPECT_EQ(chain.fault.detail, QStringLiteral("("));
    EXPECT_TRUE(chain.chain.empty());
}

// A code of even length splits in half ("1234" gives 12 and 34). A comma gives the split
// explicitly. A code of odd length is split in whichever of the two ways gives the smaller
// difference.
TEST(CompactForm, SplitsCodesOfOddAndEvenLength)
{
    const struct
    {
        const char *code;
        int from;
        int to;
    } cases[] = {
        {"10", 1, 0},       {"1234", 12, 34}, {"12,3", 12, 3}, {"110", 1, 10}, // A: |1-10| = 9 beats B: |11-0| = 11
        {"121", 12, 1}, // B: |12-1| = 11 beats A: |1-21| = 20
        {"102", 1, 2}, // A: |1-2| = 1 beats B: |10-2| = 8
        {"111", 1, 11}, // equal differences keep A
        {"5", 0, 5}, // an empty part reads as 0
        {"12345", 123, 45}, {",10", 0, 10},   {"12,", 12, 0},  {"007", 0, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const NotationParse parse = ParseCompactForm(QString::fromLatin1(c.code));
        ASSERT_TRUE(parse.Ok()) << parse.fault.Message().toStdString();
        ASSERT_EQ(parse.courses.size(), 1u);
        EXPECT_EQ(parse.courses[0].from, c.from);
        EXPECT_EQ(parse.courses[0].to, c.to);
    }
}

// A blank before a comma does not end the code, so " ,10" is one code. A blank after the comma
// does end it, so "10 , 12" reads "10," as 10-0 and then "12".
TEST(CompactForm, SeparatorsBeforeACommaJoinTheCodes)
{
    const struct
    {
        const char *text;
        std::vector<std::pair<int, int>> codes;
    } cases[] = {
        {" ,10", {{0, 10}}},
        {"12 ,3", {{12, 3}}},
        {"10 , 12", {{10, 0}, {1, 2}}},
        {"  10\t\t12\n", {{1, 0}, {1, 2}}},
        {"10 12 ", {{1, 0}, {1, 2}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Tex bar = MarkedBar(static_cast<int>(c.codes.size()));
        ASSERT_TRUE(ApplyCompactForm(&bar, QString::fromLatin1(c.text)).Ok());
        EXPECT_EQ(Positions(bar.chain), c.codes);
    }
}

TEST(CompactForm, AShortTextRepeatsAndExtraCodesAreIgnored)
{
    Tex bar = MarkedBar(6);
    // Two codes spread over six courses by repeating from the start.
    ASSERT_TRUE(ApplyCompactForm(&bar, QStringLiteral("10 12")).Ok());
    EXPECT_EQ(Positions(bar.chain),
              (std::vector<std::pair<int, int>> {{1, 0}, {1, 2}, {1, 0}, {1, 2}, {1, 0}, {1, 2}}));
    for (const ChainLink &link : bar.chain)
        EXPECT_EQ(link.exit, 99); // the caller recomputes exits

    Tex two = MarkedBar(2);
    ASSERT_TRUE(ApplyCompactForm(&two, QStringLiteral("23 10 12 45")).Ok());
    EXPECT_EQ(Positions(two.chain), (std::vector<std::pair<int, int>> {{2, 3}, {1, 0}}));

    Tex none; // a bar without courses takes nothing
    EXPECT_TRUE(ApplyCompactForm(&none, QStringLiteral("10")).Ok());
    EXPECT_TRUE(none.chain.empty());
}

// The writer puts a comma in any code with a position of more than one digit, so the reader does
// not split "10" and "2" another way; "34" needs none.
TEST(CompactForm, PositionsAboveNineAreWrittenWithACommaSoTheyReadBack)
{
    const Tex bar = BarWith(Chain({{10, 2}, {1, 10}, {3, 4}}));
    EXPECT_EQ(WriteCompactForm(bar), QStringLiteral("10,2 1,10 34 "));
    Tex back = MarkedBar(3);
    ASSERT_TRUE(ApplyCompactForm(&back, *WriteCompactForm(bar)).Ok());
    EXPECT_EQ(Positions(back.chain), Positions(bar.chain));
}

TEST(CompactForm, NegativePositionsAreRefusedByTheWriter)
{
    int32_t course = -1;
    // The course index counts from 0, and the first negative position is in link 1 - -1.
    EXPECT_FALSE(WriteCompactForm(BarWith(Chain({{1, 0}, {0, 1}, {1, -1}, {-1, 0}})), &course));
    EXPECT_EQ(course, 2);
}

TEST(CompactForm, MalformedTextsChangeNothingAndNameTheirFault)
{
    const Malformed cases[] = {
        {"", K::EmptyText, 0, 1, 1},
        {" \t ", K::EmptyText, 0, 1, 1},
        {"10 1x", K::UnexpectedCharacter, 4, 1, 5},
        {"10 -12", K::NegativePosition, 3, 1, 4},
        {"10 1,2,3", K::TooManyCommas, 3, 1, 4},
        {"10\n99999999999999999999", K::PositionTooLarge, 3, 2, 1},
        {"99999999999,1", K::PositionTooLarge, 0, 1, 1},
        {"123456789012345678901", K::PositionTooLarge, 0, 1, 1},
    };
    for (const Malformed &c : cases) {
        SCOPED_TRACE(c.text);
        Tex bar = MarkedBar(3);
        const Tex before = bar;
        ExpectFault(ApplyCompactForm(&bar, QString::fromLatin1(c.text)), c);
        EXPECT_TRUE(bar.SameContent(before));
    }
}

// CodeArray only takes runs of exactly two digits and comma pairs. "123", "1" and "10," give
// nothing, "1,2,3" takes its first pair, and letters act as separators.
TEST(CodeArray, ReadsTwoDigitCodesAndCommaPairs)
{
    const struct
    {
        const char *text;
        std::vector<UnitCode> codes;
    } cases[] = {
        {"10 12", {{1, 0}, {1, 2}}}, {"10,12", {{10, 12}}}, {"21,0 23", {{21, 0}, {2, 3}}}, {"123", {}}, {"1", {}},
        {"1,2,3", {{1, 2}}},         {"10,", {}},           {" x10y12 ", {{1, 0}, {1, 2}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const CodeArray codes = CodeArray::Parse(QString::fromLatin1(c.text));
        EXPECT_EQ(codes.Codes(), c.codes);
        EXPECT_EQ(codes.Count(), static_cast<int32_t>(c.codes.size()));
    }
    // Text writes a pair of one-digit positions as two digits, and every other pair with a comma.
    EXPECT_EQ(CodeArray({{1, 0}, {12, 3}, {0, 10}, {9, 9}}).Text(), QStringLiteral("10 12,3 0,10 99"));
}

TEST(RepeatForm, ParsesGroupsWithTheirCharacterRanges)
{
    // Group 0 is the 11 characters "(10 12) * 4", so StartPos 0 and EndPos 11 give an end one past
    // its last character. The total is 2 x 4 + 2 x 2 = 12 courses.
    const QString text = QStringLiteral("(10 12) * 4 + (21,0 23) * 2");
    const TricotELData data = ParseRepeatForm(text);
    ASSERT_EQ(data.groups.size(), 2u);
    EXPECT_EQ(data.groups[0]->Text(), QStringLiteral("10 12"));
    EXPECT_EQ(data.groups[0]->RepeatCount(), 4);
    EXPECT_EQ(data.groups[0]->StartPos(), 0);
    EXPECT_EQ(data.groups[0]->EndPos(), 11);
    EXPECT_EQ(data.groups[1]->Text(), QStringLiteral("21,0 23"));
    EXPECT_EQ(data.groups[1]->RepeatCount(), 2);
    EXPECT_EQ(data.groups[1]->StartPos(), 14);
    EXPECT_EQ(data.groups[1]->EndPos(), 27);
    EXPECT_EQ(TotalCourses(data), 12);
    EXPECT_EQ(data.replacedCounts, 0);
    EXPECT_TRUE(CheckRepeatForm(text).Ok());

    // Three codes times 4 plus one code times 2 gives 14 courses.
    const TricotELData atlas = ParseRepeatForm(QStringLiteral("(10 12 23) * 4 + (32) * 2"));
    EXPECT_EQ(TotalCourses(atlas), 14);
}

TEST(RepeatForm, ExpandsToTheCompactForm)
{
    const struct
    {
        const char *text;
        int total;
        const char *compact;
    } cases[] = {
        {"(10 12)*3", 6, "10 12 10 12 10 12"},
        {"(10 12) * 2 + (21) * 1", 5, "10 12 10 12 21"},
        {"(10 12 23 34 45)*1+(54 43 32 21 10)*1", 10, "10 12 23 34 45 54 43 32 21 10"}, // atlas
        {"(12,3 0,10)*2", 4, "12,3 0,10 12,3 0,10"},
        {"(10)*2 3", 23, nullptr}, // the count collects the digits 2 and 3
        {"(10 12)", 0, ""}, // no asterisk
        {"(10 12)*", 0, ""}, // no digits
        {"(10 12 + 21)*2", 0, ""}, // the plus sign abandons the group
        {"(10) + (12)*2", 2, "12 12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const TricotELData data = ParseRepeatForm(QString::fromLatin1(c.text));
        EXPECT_EQ(TotalCourses(data), c.total);
        if (c.compact) {
            EXPECT_EQ(ExpandToCompact(data), QString::fromLatin1(c.compact));
        }
    }

    // The expansion reads back course by course.
    Tex bar = MarkedBar(5);
    ASSERT_TRUE(ApplyCompactForm(&bar, ExpandToCompact(ParseRepeatForm(QStringLiteral("(10 12)*2+(21)*1")))).Ok());
    EXPECT_EQ(Positions(bar.chain), (std::vector<std::pair<int, int>> {{1, 0}, {1, 2}, {1, 0}, {1, 2}, {2, 1}}));
}

TEST(RepeatForm, CountsAbove2500Become2500AndZeroLaysNothing)
{
    const struct
    {
        const char *text;
        int count;
        int replaced;
    } cases[] = {
        {"(10)*1", 1, 0},
        {"(10)*2500", 2500, 0},
        {"(10)*0", 0, 0},
        {"(10)*2501", 2500, 1},
        {"(10)*99999999999999999999", 2500, 1},
        {"(10)*0 + (12)*3000", 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const TricotELData data = ParseRepeatForm(QString::fromLatin1(c.text));
        ASSERT_FALSE(data.groups.empty());
        EXPECT_EQ(data.groups[0]->RepeatCount(), c.count);
        EXPECT_EQ(data.replacedCounts, c.replaced);
    }

    ArrayUnitRepeat group(QStringLiteral("10"), 3, 0, 6);
    EXPECT_FALSE(group.CountWasReplaced());
    EXPECT_TRUE(group.SetRepeatCount(7));
    EXPECT_EQ(group.RepeatCount(), 7);
    // A negative count is refused with false but still leaves the count at 2500.
    EXPECT_FALSE(group.SetRepeatCount(-1));
    EXPECT_EQ(group.RepeatCount(), 2500);
    EXPECT_EQ(QString::fromLatin1(kRepeatCountNotice), QStringLiteral("Too big number! reset to 2500"));
}

TEST(RepeatForm, FindsTheGroupAtACaretAndOfACourse)
{
    //                                   0123456789012345678901
    const TricotELData data = ParseRepeatForm(QStringLiteral(" (10 12)*2 + (21)*3"));
    ASSERT_EQ(data.groups.size(), 2u);
    EXPECT_EQ(GroupAtCaret(data, 1), (GroupSpan {1, 10}));
    EXPECT_EQ(GroupAtCaret(data, 10), (GroupSpan {1, 10}));
    EXPECT_EQ(GroupAtCaret(data, 0), std::nullopt);
    EXPECT_EQ(GroupAtCaret(data, 11), std::nullopt);
    EXPECT_EQ(GroupAtCaret(data, 13), (GroupSpan {13, 19}));

    // Courses 1..4 belong to the first group, 5..7 to the second.
    EXPECT_EQ(GroupStartOfCourse(data, 4), 1);
    EXPECT_EQ(GroupEndOfCourse(data, 4), 10);
    EXPECT_EQ(GroupStartOfCourse(data, 5), 13);
    EXPECT_EQ(GroupEndOfCourse(data, 7), 19);
    EXPECT_EQ(GroupStartOfCourse(data, 8), std::nullopt);
    EXPECT_EQ(GroupEndOfCourse(data, 8), std::nullopt);
}

TEST(RepeatForm, MalformedTextsNameTheirFault)
{
    const Malformed cases[] = {
        {"", K::EmptyText, 0, 1, 1},
        {" + ", K::EmptyText, 0, 1, 1},
        {"x(10)*2", K::UnexpectedCharacter, 0, 1, 1},
        {"(10 12 + 21)*2", K::UnclosedGroup, 0, 1, 1},
        {"(10)*2 + (12", K::UnclosedGroup, 9, 1, 10},
        {"(10 12)", K::MissingRepeatCount, 7, 1, 8},
        {"(10) x 2", K::MissingRepeatCount, 5, 1, 6},
        {"(10)*", K::MissingRepeatCount, 5, 1, 6},
        {"(10)*+(12)*2", K::MissingRepeatCount, 5, 1, 6},
        {"(10)*2 (12)*2", K::UnexpectedCharacter, 7, 1, 8},
        {"(10)*2x", K::UnexpectedCharacter, 6, 1, 7},
        {"(10(12)*2", K::UnexpectedCharacter, 3, 1, 4},
        {"( )*2", K::EmptyGroup, 0, 1, 1},
        {"(10 123)*2", K::BadCode, 4, 1, 5},
        {"(10\n ,3)*2", K::BadCode, 5, 2, 2},
        {"(10 1,2,3)*2", K::TooManyCommas, 4, 1, 5},
        {"(10 -12)*2", K::NegativePosition, 4, 1, 5},
        {"(10 a)*2", K::UnexpectedCharacter, 4, 1, 5},
        {"(99999999999,1)*2", K::PositionTooLarge, 1, 1, 2},
        {"(1,99999999999)*2", K::PositionTooLarge, 3, 1, 4},
        {"(10)*0", K::ZeroRepeatCount, 5, 1, 6},
        {"(10)* 0 0 + (12)*2", K::ZeroRepeatCount, 6, 1, 7},
        {"(10)*2 + (12)*00", K::ZeroRepeatCount, 14, 1, 15},
    };
    for (const Malformed &c : cases) {
        SCOPED_TRACE(c.text);
        ExpectFault(CheckRepeatForm(QString::fromLatin1(c.text)), c);
    }
}

TEST(LappingText, DetectsTheFormOfAText)
{
    // A parenthesis that opens the text reads as a repeat group, while the same parenthesis after
    // a line's positions is a course number.
    const struct
    {
        const char *text;
        LappingForm form;
    } cases[] = {
        {"(10 12)*4", LappingForm::Repeat},
        {"10 12*4", LappingForm::Repeat},
        {"(10 12)", LappingForm::Repeat},
        {"1-0/1-2//", LappingForm::Line},
        {"1 0/1 2//", LappingForm::Line},
        {"1 0    (  1  )\n1 2    (  2  )\n", LappingForm::Line},
        {"10 12\n", LappingForm::Compact},
        {"10 12,3", LappingForm::Compact},
        {"1 0                (  1  )", LappingForm::Line},
        {"(1 0)", LappingForm::Repeat},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DetectLappingForm(QString::fromLatin1(c.text)), c.form);
    }
}

TEST(LappingText, WrittenLineFormsReadBack)
{
    // What the editor and --lapping write must read back, a bar of one course included.
    for (const std::vector<ChainLink> &chain :
         {Chain({{1, 0}}), Chain({{12, 3}}), Chain({{-1, 0}}), Chain({{1, 0}, {1, 2}, {23, 22}})}) {
        Tex bar;
        bar.chain = chain;
        bar.RecomputeExits();
        for (const QString &text : {WriteLineForm(bar).join(QLatin1Char('\n')), WriteJoinedLineForm(bar)}) {
            SCOPED_TRACE(text.toStdString());
            const LappingChain read = ChainFromText(text);
            ASSERT_TRUE(read.Ok()) << read.fault.Message().toStdString();
            // The comparison includes the exits, so reading the text must also rebuild them.
            EXPECT_EQ(read.chain, bar.chain);
        }
    }
}

TEST(LappingText, ChainsFromAnyFormAgree)
{
    const std::vector<ChainLink> expected = Chain({{1, 0}, {1, 2}, {1, 0}, {1, 2}});
    // The same four courses in the line, compact, repeat and editor forms must give equal chains,
    // exits included.
    for (const char *text : {"1-0/1-2/1-0/1-2//", "10 12 10 12", "(10 12) * 2", "1 0\n1 2\n1 0\n1 2"}) {
        SCOPED_TRACE(text);
        const LappingChain result = ChainFromText(QString::fromLatin1(text));
        ASSERT_TRUE(result.Ok()) << result.fault.Message().toStdString();
        EXPECT_EQ(result.chain, expected);
    }
    // A clamped count still gives a chain: 2500 courses, with the replacement counted.
    const LappingChain clamped = ChainFromText(QStringLiteral("(10)*2501"));
    ASSERT_TRUE(clamped.Ok());
    EXPECT_EQ(clamped.chain.size(), 2500u);
    EXPECT_EQ(clamped.replacedCounts, 1);
    // A count of 0 is refused, not read as the largest count.
    const LappingChain zero = ChainFromText(QStringLiteral("(10)*0"));
    EXPECT_EQ(zero.fault.kind, K::ZeroRepeatCount);
    EXPECT_TRUE(zero.fault.Message().contains(QStringLiteral("repeat count of 0")));
}

TEST(LappingText, MoreCoursesThanADesignHoldsIsAFault)
{
    // Two full groups fill the design. The fault index names the start of the group that goes past
    // the limit, not the start of the text.
    const QString repeat = QStringLiteral("(10)*2500 + (12)*2500 + (21)*1");
    const LappingChain fromRepeat = ChainFromText(repeat);
    EXPECT_EQ(fromRepeat.fault.kind, K::TooManyCourses);
    EXPECT_EQ(fromRepeat.fault.index, repeat.indexOf(QLatin1String("(21")));

    QString compact;
    for (int i = 0; i < kMaxCourses; ++i)
        compact += QStringLiteral("10 ");
    EXPECT_TRUE(ChainFromText(compact).Ok());
    const LappingChain tooLong = ChainFromText(compact + QStringLiteral("12"));
    EXPECT_EQ(tooLong.fault.kind, K::TooManyCourses);
    // Each "10 " takes 3 characters, so the extra code starts at index 3 x kMaxCourses.
    EXPECT_EQ(tooLong.fault.index, 3 * kMaxCourses);
    EXPECT_TRUE(tooLong.chain.empty());

    QString lines;
    for (int i = 0; i <= kMaxCourses; ++i)
        lines += QStringLiteral("1 0\n");
    const LappingChain tooManyLines = ChainFromText(lines);
    EXPECT_EQ(tooManyLines.fault.kind, K::TooManyCourses);
    // One line more than allowed is reported on the first line that does not fit, at column 1.
    EXPECT_EQ(tooManyLines.fault.line, kMaxCourses + 1);
    EXPECT_EQ(tooManyLines.fault.column, 1);
}

TEST(LappingText, GarbageNeverCrashesAnyReader)
{
    // Every reader on arbitrary characters: each gives a fault or a result, never anything else.
    const QString alphabet = QStringLiteral("0123456789 ,-/()*+\n\tx");
    // A linear congruential generator with a fixed seed makes every run test the same 2000 texts.
    // Each text has 0 to 39 characters drawn from the notation's own alphabet.
    uint32_t state = 12345;
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int length = static_cast<int>(state % 40);
        for (int i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            text += alphabet[static_cast<qsizetype>((state >> 16) % static_cast<uint32_t>(alphabet.size()))];
        }
        // The state moves on once more so the next round's length does not come from the last
        // character's draw.
        state = state * 1103515245u + 12345u;
        // A fault leaves the bar as it was and points into the text.
        const Tex before = MarkedBar(3);
        Tex lineBar = before;
        Tex compactBar = before;
        const NotationFault line = ReadLineForm(&lineBar, text);
        const NotationFault compact = ApplyCompactForm(&compactBar, text);
        const NotationFault repeat = CheckRepeatForm(text);
        if (!line.Ok()) {
            EXPECT_TRUE(lineBar.SameContent(before));
        }
        if (!compact.Ok()) {
            EXPECT_TRUE(compactBar.SameContent(before));
        }
        for (const NotationFault *fault : {&line, &compact, &repeat}) {
            if (!fault->Ok()) {
                EXPECT_GE(fault->index, 0);
                EXPECT_LE(fault->index, text.size());
            }
        }
        const TricotELData data = ParseRepeatForm(text);
        // A repeat text that checks clean must lay at least one course.
        if (repeat.Ok()) {
            EXPECT_GT(TotalCourses(data), 0);
        }
        const LappingChain chain = ChainFromText(text);
        // ChainFromText gives a non-empty chain exactly when it reports no fault.
        EXPECT_EQ(chain.Ok(), !chain.chain.empty());
    }
}

} // namespace
} // namespace wc
