// Laying blocks out over pages: tables continue with their headings, tall pictures are cut into slices.
#include "printing/pageflow.h"
#include "printing/printsettings.h"
#include "printing/sheetformat.h"

#include "shell/inifile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

// Builds the same fixed header for every flow; its first text, "Title", is what the long-table
// test expects to find exactly once on each page.
SheetHeader Header()
{
    return {QStringLiteral("Title"),
            {},
            QStringLiteral("Company"),
            QStringLiteral("NAME"),
            QStringLiteral("2024.06.01")};
}

// Counts the page's texts that equal `text` exactly; each comparison adds 0 or 1, so a text split
// over two boxes counts as neither.
int CountOnPage(const Page &page, const QString &text)
{
    int n = 0;
    for (const PageText &t : page.texts)
        n += t.text == text;
    return n;
}

// One column and 150 rows cannot fit on one page, so the flow must break the table at least twice
// and repeat its column heading, the sheet title and a page number on every page.
TEST(PageFlow, LongTableContinuesWithItsHeadingsOnEveryPage)
{
    PageFlow flow(Header(), false);
    TableBlock table;
    table.rowGroup = QStringLiteral("row");
    table.columns = {{QStringLiteral("Heading"), 1, Qt::AlignLeft, QStringLiteral("Cell")}};
    for (int i = 1; i <= 150; ++i)
        table.rows.push_back({QStringLiteral("value %1").arg(i)});
    flow.Table(table);
    const PrintedSheet sheet = flow.Finish();
    // Fewer than three pages would leave too little breaking to test the repeat of headings.
    ASSERT_GE(sheet.pages.size(), 3u);
    std::vector<QString> fields;
    for (size_t p = 0; p < sheet.pages.size(); ++p) {
        const Page &page = sheet.pages[p];
        EXPECT_EQ(CountOnPage(page, QStringLiteral("Heading")), 1) << p;
        EXPECT_EQ(CountOnPage(page, QStringLiteral("Title")), 1) << p;
        // Page numbers count from 1 over the final total; for example, the second of three pages
        // must carry "2 / 3" once. This means the total is known only after Finish.
        EXPECT_EQ(CountOnPage(page, QStringLiteral("%1 / %2").arg(p + 1).arg(sheet.pages.size())), 1) << p;
        for (const PageText &t : page.texts) {
            // Nothing may reach into the last 12 units of the A4 height, whether it is a heading,
            // a cell or a footer.
            EXPECT_LE(t.box.bottom(), kA4Height - 12) << t.text.toStdString();
            // Only cells carry fields that begin with the row group "row "; headings and header
            // texts are left out of the collected list.
            if (!t.field.isEmpty() && t.field.startsWith(QStringLiteral("row ")))
                fields.push_back(t.field);
        }
    }
    // Every row once, in order.
    ASSERT_EQ(fields.size(), 150u);
    // Fields were gathered page by page, so the i-th must be row i + 1: no row is lost, repeated
    // or moved across a page break.
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(fields[i], QStringLiteral("row %1 Cell").arg(i + 1));
}

TEST(PageFlow, TallPictureIsCutIntoSlicesFromItsBottom)
{
    // Each pixel row gets its own colour (red y % 256, green y / 256), so a slice's last row shows
    // which source row it came from.
    QImage chart(100, 3000, QImage::Format_RGB32);
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x)
            chart.setPixel(x, y, qRgb(y % 256, y / 256, 0));
    PageFlow flow(Header(), false);
    flow.TallImage({QStringLiteral("Chart"), chart, false, {}});
    const PrintedSheet sheet = flow.Finish();
    ASSERT_GE(sheet.pages.size(), 2u);
    int rows = 0;
    // Slices are taken from the bottom up, so each later slice must end on the row just above
    // where the previous slice began.
    int expectedBottomRow = chart.height() - 1; // the first slice ends with the picture's last row
    for (const Page &page : sheet.pages) {
        ASSERT_EQ(page.images.size(), 1u);
        const QImage &slice = page.images.front().image;
        EXPECT_EQ(slice.pixel(0, slice.height() - 1), chart.pixel(0, expectedBottomRow));
        EXPECT_LE(page.images.front().box.bottom(), kA4Height - 12);
        // Each slice keeps the `false` given as the picture's third value, so it is drawn without
        // smoothing.
        EXPECT_FALSE(page.images.front().smooth);
        rows += slice.height();
        expectedBottomRow -= slice.height();
    }
    // The slice heights must add up to 3000, so no row is dropped or printed twice where two
    // slices meet.
    EXPECT_EQ(rows, chart.height());
}

TEST(PageFlow, WrapKeepsEveryCharacterAndBreaksAfterSeparators)
{
    // 60 repeats of an 8-character step plus one closing '/' gives 481 characters, far more than
    // one line of 80.
    const QString chain = QStringLiteral("1-0/1-2/").repeated(60) + QLatin1Char('/');
    const QStringList lines = PageFlow::Wrap(chain, 80, 9);
    ASSERT_GT(lines.size(), 1);
    // Joining the lines must give back the input, so wrapping only splits the text and never drops
    // or inserts a character.
    EXPECT_EQ(lines.join(QString()), chain);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(lines[i].endsWith(QLatin1Char('/'))) << lines[i].toStdString();
    // A CR LF pair starts a new line, and the pair itself does not appear in either line.
    EXPECT_EQ(PageFlow::Wrap(QStringLiteral("one\r\ntwo"), 80, 9), QStringList({"one", "two"}));
}

TEST(SheetFormat, RunInRangesCloseAtEveryChangeOfValue)
{
    Tex bar;
    bar.courseStates = {{1700, 0, 100}, {1650, 0, 100}, {1650, 0, 100}, {1700, 0, 100}, {1700, 0, 100}};
    // A range closes wherever the first value of the course state changes. Courses are numbered
    // from 1, so 1700, 1650, 1650, 1700, 1700 gives three ranges.
    EXPECT_EQ(RunInRanges(bar), QStringList({"1 ~ 1 : 1700", "2 ~ 3 : 1650", "4 ~ 5 : 1700"}));
    bar.courseStates.clear();
    EXPECT_TRUE(RunInRanges(bar).isEmpty());
}

TEST(PrintSettings, PrinterSectionRoundTripsAndRefusesValuesOutOfRange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Environment.ini"));
    IniFile ini;
    ini.SetPath(path);
    // This unrelated key must survive the settings being written back, as checked below.
    ini.WriteString(QStringLiteral("Main"), QStringLiteral("Bar"), QStringLiteral("3"));
    ASSERT_TRUE(ini.Save());
    // The values fill style, data, chain, option and course print in that order, as the checks
    // that follow read them.
    const PrintDialogSettings stored {2, 5, 1, 7, 2};
    ASSERT_TRUE(WritePrintSettings(path, stored));
    const PrintDialogSettings read = ReadPrintSettings(path, 7);
    EXPECT_EQ(read.style, 2);
    EXPECT_EQ(read.data, 5);
    EXPECT_EQ(read.chain, 1);
    EXPECT_EQ(read.option, 7);
    EXPECT_EQ(read.coursePrint, 2);
    EXPECT_EQ(IniFile(path).ReadInteger(QStringLiteral("Main"), QStringLiteral("Bar"), 0), 3);

    // Five data items (no customer edition): a stored sixth item falls back to the first.
    EXPECT_EQ(ReadPrintSettings(path, 5).data, 0);
    ASSERT_TRUE(WritePrintSettings(path, {7, 0, 9, 12, 0}));
    // Out-of-range values do not all fall back the same way: style and chain go to 0, while option
    // and course print go to 1.
    const PrintDialogSettings wrong = ReadPrintSettings(path, 7);
    EXPECT_EQ(wrong.style, 0);
    EXPECT_EQ(wrong.chain, 0);
    EXPECT_EQ(wrong.option, 1);
    EXPECT_EQ(wrong.coursePrint, 1);
}

} // namespace
} // namespace wc
