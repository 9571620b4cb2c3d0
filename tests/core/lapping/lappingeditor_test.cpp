#include "lapping/lappingeditor.h"

#include "lapping/tricoteldata.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

TEST(LappingEditorPages, EachPageEditsTheBarItsButtonNames)
{
    // Layer numbering: page k is bar k - 1 ("Layer k").
    for (int bars = 1; bars <= 7; ++bars) {
        for (int page = 1; page <= 7; ++page) {
            SCOPED_TRACE(testing::Message() << bars << " bars, page " << page);
            const int expected = page <= bars ? page - 1 : -1;
            EXPECT_EQ(EditorPageBar(page, bars, BarLabelMode::Layer), expected);
            // Guide-bar numbering: page k is "GB k", the bar the main window's "GB k" button selects.
            const int gb = page <= bars ? bars - page : -1;
            EXPECT_EQ(EditorPageBar(page, bars, BarLabelMode::GuideBar), gb);
            if (page <= bars) {
                EXPECT_EQ(EditorPageOfBar(expected, bars, BarLabelMode::Layer), page);
                EXPECT_EQ(EditorPageOfBar(gb, bars, BarLabelMode::GuideBar), page);
            }
        }
    }
    // Three bars with guide-bar numbering: box 1 is bar 2, box 3 bar 0.
    EXPECT_EQ(EditorPageBar(1, 3, BarLabelMode::GuideBar), 2);
    EXPECT_EQ(EditorPageBar(3, 3, BarLabelMode::GuideBar), 0);
    for (int page : {0, -1, 8})
        EXPECT_EQ(EditorPageBar(page, 7, BarLabelMode::Layer), -1);
    for (int bar : {-1, 3, 9})
        EXPECT_EQ(EditorPageOfBar(bar, 3, BarLabelMode::GuideBar), 0);
    EXPECT_EQ(EditorPageLabel(2, BarLabelMode::Layer), "L2");
    EXPECT_EQ(EditorPageLabel(7, BarLabelMode::GuideBar), "G7");
}

TEST(LappingEditorInput, DataOfARepeatGroup)
{
    const struct
    {
        const char *data;
        bool ok;
    } cases[] = {
        {"10 12,3 21", true}, {"10 12", true},  {"21", true},
        {"10,12", true},      {"10  12", true}, // a second blank finds an empty code
        {"10 123", true}, // the code after the last blank is not checked
        {"1,", true}, // one comma and two characters
        {"1 2", false}, // a code of one digit
        {"123 ", false}, // three digits without a comma
        {"1,2,3 ", false}, // two commas
        {",10", false}, // a comma first
        {"10 ,3", false}, // a comma after a blank
        {"10, 3", false}, // a blank after a comma
        {"10 x2", false}, // only digits, commas and blanks
        {"10-12", false},     {"(10)", false},  {"", false}, // no code at all
        {"   ", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsRepeatInputData(QString::fromLatin1(c.data)), c.ok) << c.data;
}

TEST(LappingEditorInput, GroupsAreAppendedAndReadBack)
{
    QString text = AppendRepeatGroup(QString(), QStringLiteral("10 12"), QStringLiteral("4"));
    EXPECT_EQ(text, "(10 12) * 4");
    text = AppendRepeatGroup(text, QStringLiteral("21"), QStringLiteral("2"));
    EXPECT_EQ(text, "(10 12) * 4 + (21) * 2");
    const TricotELData data = ParseRepeatForm(text);
    ASSERT_EQ(data.groups.size(), 2u);
    EXPECT_EQ(TotalCourses(data), 10);
    EXPECT_TRUE(CheckRepeatForm(text).Ok());
}

TEST(LappingEditorInput, RepeatOfASelectionIsOneGroup)
{
    const QString text = RepeatSelectionText(QStringLiteral("10 12"), 3);
    EXPECT_EQ(text, "(  10 12  )  *  3");
    const TricotELData data = ParseRepeatForm(text);
    ASSERT_EQ(data.groups.size(), 1u);
    EXPECT_EQ(data.groups[0]->RepeatCount(), 3);
    EXPECT_EQ(ExpandToCompact(data), "10 12 10 12 10 12");
    EXPECT_TRUE(CheckRepeatForm(text).Ok());
}

} // namespace
} // namespace wc
