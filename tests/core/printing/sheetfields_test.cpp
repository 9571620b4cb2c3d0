// The fillers of the printed sheets on one design whose figures are worked out by hand below.
#include "printing/sheetfields.h"

#include "design/designfile.h"
#include "printing/sheetformat.h"
#include "printing/sheetmaker.h"
#include "printing/sheettexts.h"

#include "core/printing/fixtures.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

using test::HandCheckedDesign;

// Fixes the date so that every Date field reads "2024.06.01" whatever day the tests run; all other
// texts keep their defaults.
SheetTexts EnglishTexts()
{
    SheetTexts texts;
    texts.today = QDate(2024, 6, 1);
    return texts;
}

// One field of one sheet kind and the exact text it must print. The text is UTF-8 because some
// sheet titles are Korean.
struct Expected
{
    SheetKind sheet;
    const char *field;
    const char *text; // UTF-8
};

// Other figures follow from the fixture. FileName is the path's base name without ".trc", in upper
// case: "/d/lace 2.trc" gives "< LACE 2 >". ShrinkRate is (20 − 24) / 24 = −16.67 %. Ratio2 is 20
// / 24 = 83.3 %. The mm/rack ranges close where 1700, 1700, 1650, 1700 changes value.
TEST(SheetFields, HandCheckedDesign)
{
    // G = 52 x 2.54 x 91.44 x 2.5 / (10 x 10) = 301.93488 g; Gg = G / 24 x 20 = 251.6124 g.
    // Quota = trunc(1770 x 60 / 20 / 91.44 x 24 x 0.85 x 2 + 0.5) = 2369.
    // Stored run-in 1700, 1700, 1650, 1700: mean 1687.5, printed truncated.
    const Expected expected[] = {
        {SheetKind::SimpleLandscape, "Title", "TRICOT 원단 편직 설계표"},
        {SheetKind::SimpleLandscape, "Company", "R&D"},
        {SheetKind::SimpleLandscape, "DesignName", "LACE 2"},
        {SheetKind::SimpleLandscape, "Date", "2024.06.01"},
        {SheetKind::SimpleLandscape, "FileName", "< LACE 2 >"},
        {SheetKind::SimpleLandscape, "TestArea", "100cm*cm"},
        {SheetKind::SimpleLandscape, "TestWeight", "2.5g"},
        {SheetKind::SimpleLandscape, "FinishedWidth", "52\""},
        {SheetKind::SimpleLandscape, "FinishedWpi", "28w/inch"},
        {SheetKind::SimpleLandscape, "FinishedWeight", "301.93g"},
        {SheetKind::SimpleLandscape, "FinishedCpc", "24c/cm"},
        {SheetKind::SimpleLandscape, "ShrinkRate", "-16.67%"},
        {SheetKind::SimpleLandscape, "GreyWidth", "60\""},
        {SheetKind::SimpleLandscape, "GreyGauge", "28w/inch"},
        {SheetKind::SimpleLandscape, "GreyWeight", "251.61g"},
        {SheetKind::SimpleLandscape, "MachineWeight", "251.61g"},
        {SheetKind::SimpleLandscape, "TotalWeight", "25.161kg"},
        {SheetKind::SimpleLandscape, "DailyEfficiency", "85%"},
        {SheetKind::SimpleLandscape, "DailyQuota", "2369Y"},
        {SheetKind::SimpleLandscape, "bar 1 Bar", "L1"},
        {SheetKind::SimpleLandscape, "bar 1 Ends", "600"},
        {SheetKind::SimpleLandscape, "bar 1 Beams", "2"},
        {SheetKind::SimpleLandscape, "bar 1 Arrangement", "full set"},
        {SheetKind::SimpleLandscape, "bar 1 MmRack", "1687"},
        {SheetKind::SimpleLandscape, "bar 1 Length", "3.51"},
        {SheetKind::SimpleLandscape, "bar 1 Denier", "75"},
        {SheetKind::SimpleLandscape, "bar 2 Arrangement", "B1 In"},
        {SheetKind::Simple, "Title", "경편 설계도"},
        {SheetKind::Simple, "YarnMaker", "Hyosung"},
        {SheetKind::Simple, "UniqueCode", "FX-100"},
        {SheetKind::Simple, "WaleDensity", "28 w/inch"},
        {SheetKind::Simple, "CourseDensity", "24 c/cm"},
        {SheetKind::Simple, "MachineType", "KS4 28G"},
        {SheetKind::Simple, "Structure", "Line one\r\nLine two"},
        {SheetKind::Simple, "DailyProduction", "QUOTA/DAY : 1770 X 24h X 60 X 0.85 / 20 / 91.44 X 2 = 2369"},
        {SheetKind::Simple, "bar 1 Chain", "1-0/1-2/1-0/1-2//"},
        {SheetKind::Simple, "bar 2 Yarn", "B: SPANDEX 40/20 SD"},
        {SheetKind::Simulation, "Title", "Simulation Data"},
        {SheetKind::Simulation, "Zoom", "4.0"},
        {SheetKind::Simulation, "Background", "128, 128, 128"},
        {SheetKind::Simulation, "Effect", "none"},
        {SheetKind::Simulation, "Repeat", "1 x 4"},
        {SheetKind::Simulation, "PictureSize", "-"},
        {SheetKind::Design, "Title", "Design Data"},
        {SheetKind::Design, "Width", "60\""},
        {SheetKind::Design, "bar 1 MmRack", "1687"},
        {SheetKind::Design, "bar 1 Formula", "d3"},
        {SheetKind::Design, "bar 1 Chain", "1-0/1-2/1-0/1-2//"},
        {SheetKind::DesignImage, "page 1 Bar", "Design Window"},
        {SheetKind::Composition, "Title", "Composition Data"},
        {SheetKind::Composition, "row 1 Bar", "L1"},
        {SheetKind::Composition, "row 1 Yarn", "A"},
        {SheetKind::Composition, "row 1 Total", "600"},
        {SheetKind::Composition, "row 1 MmRack", "1687"},
        {SheetKind::Composition, "row 2 Bar", "L2"},
        {SheetKind::Composition, "row 2 Yarn", "B"},
        {SheetKind::Composition, "yarn 2 Spec", "SPANDEX 40/20 SD"},
        {SheetKind::Cost, "Title", "가공 원단 원가 계산서(예상)"},
        {SheetKind::Cost, "qrlTC_Name", "Design : LACE 2"},
        {SheetKind::Cost, "qrlTC_Ratio2", "83.3 %"},
        {SheetKind::Cost, "qrlTC_Date", "Date : 2024.06.01"},
        {SheetKind::Course, "Title", "Course Data"},
        {SheetKind::Course, "bar 1 Text", "(10 12)*2"},
        {SheetKind::Course, "bar 1 Total", "4"},
        {SheetKind::MmRack, "Title", "mm/Rack Data"},
        {SheetKind::MmRack, "range 1 Range", "1 ~ 2 : 1700"},
        {SheetKind::MmRack, "range 2 Range", "3 ~ 3 : 1650"},
        {SheetKind::MmRack, "range 3 Range", "4 ~ 4 : 1700"},
        {SheetKind::MmRack, "range 4 Bar", "L2"},
        {SheetKind::MmRack, "range 4 Range", "1 ~ 4 : 1700"},
    };
    // The texts are shared by every expectation, because filling a sheet only reads them.
    const SheetTexts texts = EnglishTexts();
    for (const Expected &e : expected) {
        // Each expectation fills its sheet from a freshly built design, so the checks do not
        // depend on their order or on one another.
        DesignData design = HandCheckedDesign();
        const SheetFields fields = FillSheet(e.sheet, design, PrintOptions {}, texts);
        const QString name = QString::fromLatin1(e.field);
        // Text() holds one "name<TAB>value" line per field. Matching through the newline makes the
        // value end exactly there, so "1687" cannot match "16870".
        const QString line = name + QLatin1Char('\t') + QString::fromUtf8(e.text) + QLatin1Char('\n');
        EXPECT_TRUE(fields.Text().contains(line))
            << SheetCommandName(e.sheet).toStdString() << ": " << e.field << " expected " << e.text;
    }
}

// The course sheet prints the editor's second text, "10 12 10 12", instead of the repeat form "(10
// 12)*2" once repeatForm is off.
TEST(SheetFields, OptionsChangeWhatIsPrinted)
{
    const SheetTexts texts = EnglishTexts();
    DesignData design = HandCheckedDesign();
    PrintOptions options;
    options.threeStepChain = true;
    options.repeatForm = false;
    // Three steps add where the yarn leaves each loop: 1-0 turns back to 1, 1-2 as well.
    EXPECT_TRUE(FillSheet(SheetKind::Design, design, options, texts)
                    .Text()
                    .contains(QStringLiteral("bar 1 Chain\t1-0-1/1-2-1/1-0-1/1-2-1//\n")));
    EXPECT_TRUE(FillSheet(SheetKind::Course, design, options, texts)
                    .Text()
                    .contains(QStringLiteral("bar 1 Text\t10 12 10 12\n")));

    // Bar buttons: "GB 1" is the last bar, as everywhere with guide-bar numbering.
    std::vector<int32_t> bars;
    // An image option of 3 or more picks a single bar: 3 is bar 1, 5 is bar 3, and 9 is bar 7. An
    // option of 2 picks every bar.
    options.imageOption = 3;
    options.barLabels = BarLabelMode::GuideBar;
    // With guide-bar labels and two bars, bar 1 of the option lands on index 1, because guide bars
    // count from the last bar. With layer labels the same option lands on index 0.
    ASSERT_TRUE(DesignImageBars(options, 2, &bars));
    EXPECT_EQ(bars, std::vector<int32_t>({1}));
    EXPECT_EQ(DesignImagePageLabel(1, 2, options, texts), "GB 1");
    options.barLabels = BarLabelMode::Layer;
    ASSERT_TRUE(DesignImageBars(options, 2, &bars));
    EXPECT_EQ(bars, std::vector<int32_t>({0}));
    options.imageOption = 2;
    ASSERT_TRUE(DesignImageBars(options, 2, &bars));
    EXPECT_EQ(bars, std::vector<int32_t>({0, 1}));
    options.imageOption = 5; // bar 3 of a two-bar design
    // A bar past the design's last bar is refused, and the caller gets false rather than an empty
    // list.
    EXPECT_FALSE(DesignImageBars(options, 2, &bars));
}

TEST(SheetFields, ZeroDivisorsPrintDash)
{
    const SheetTexts texts = EnglishTexts();
    DesignData design = HandCheckedDesign();
    // These three zeros are the divisors of the weight, shrink and quota figures in the fixture's
    // worked example.
    design.simulation.cpc = 0;
    design.metaData.testWidth = 0;
    design.mainData.coursesPerCm = 0;
    const SheetFields landscape = FillSheet(SheetKind::SimpleLandscape, design, PrintOptions {}, texts);
    for (const char *name : {"FinishedWeight", "ShrinkRate", "GreyWeight", "TotalWeight", "DailyQuota"})
        EXPECT_EQ(landscape.Value(QString::fromLatin1(name)), "-") << name;
    // The formula line still prints its factors, and only the result after " = " becomes the dash.
    EXPECT_TRUE(FillSheet(SheetKind::Simple, design, PrintOptions {}, texts)
                    .Value(QStringLiteral("DailyProduction"))
                    .endsWith(QStringLiteral(" = -")));
    // No text of any sheet shows what a division by zero would give.
    for (int k = 0; k < kSheetKindCount; ++k) {
        // Each sheet kind fills from its own copy of the zeroed design, and the kinds are reached
        // by casting every value below kSheetKindCount.
        DesignData d = design;
        const QString all = FillSheet(static_cast<SheetKind>(k), d, PrintOptions {}, texts).Text();
        // The case-insensitive match also catches "-nan", "NaN" and "Infinity".
        EXPECT_FALSE(all.contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << k;
        EXPECT_FALSE(all.contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << k;
    }
}

TEST(SheetFields, SheetsThatCannotBeMade)
{
    const SheetTexts texts = EnglishTexts();
    DesignData design = HandCheckedDesign();
    // With the flag at 0 the course sheet is refused before any fields are filled.
    design.chart.elModeFlag = 0;
    EXPECT_EQ(MakeSheet(SheetKind::Course, design, PrintOptions {}, texts, {}).status, SheetStatus::NotElMode);
    // The Marlow composition sheet belongs only to the customer edition; without customerEdition
    // set, it is refused even though the design is otherwise complete.
    EXPECT_EQ(MakeSheet(SheetKind::CompositionMarlow, design, PrintOptions {}, texts, {}).status,
              SheetStatus::NotThisEdition);
    PrintOptions options;
    options.imageOption = 9; // bar 7
    // The fixture has two bars, so option 9 (bar 7) names a bar that does not exist.
    EXPECT_EQ(MakeSheet(SheetKind::DesignImage, design, options, texts, {}).status, SheetStatus::NoSuchBar);

    options.customerEdition = true;
    const MadeSheet marlow = MakeSheet(SheetKind::CompositionMarlow, design, options, texts, {});
    ASSERT_EQ(marlow.status, SheetStatus::Ok);
    EXPECT_EQ(marlow.fields.Value(QStringLiteral("Title")), QString::fromUtf8("원단기술자료통보"));
    EXPECT_EQ(marlow.fields.Value(QStringLiteral("CostInputTitle")), QString::fromUtf8("원가계산입력자료"));
    EXPECT_EQ(marlow.fields.Value(QStringLiteral("ExchangeRate")), "1200");
    // A sheet that is made carries both its filled fields and at least one laid-out page.
    EXPECT_FALSE(marlow.sheet.pages.empty());
}

} // namespace
} // namespace wc
