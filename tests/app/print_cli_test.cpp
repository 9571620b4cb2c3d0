// Runs "warpcraft --print" as a script would, without a display, and reads the PDF files back.
#include "runwarpcraft.h"

#include "core/printing/fixtures.h"
#include "printing/sheetkind.h"
#include "shell/binaryio.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

using test::RunWarpcraft;

// Each test gets a fresh temporary folder holding a saved hand-checked design and a config path
// that does not exist yet.
class PrintCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        design = dir.filePath(QStringLiteral("lace 2.trc"));
        ASSERT_TRUE(SaveDesign(design, test::HandCheckedDesign(), 0));
        // config becomes XDG_CONFIG_HOME in Run. Settings are then read from inside the temporary
        // folder, and the customer-edition test can create them there.
        config = dir.filePath(QStringLiteral("config"));
    }
    test::CommandResult Run(const QStringList &args)
    {
        // Every run gets the source data folder and the test's own config home.
        return RunWarpcraft(args,
                            {{QStringLiteral("WARPCRAFT_DATA_DIR"), QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR)},
                             {QStringLiteral("XDG_CONFIG_HOME"), config}});
    }
    // Builds a path inside the test's temporary folder for output files.
    QString Out(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The folder lives as long as the fixture, so each test's files vanish after it.
    QTemporaryDir dir;
    QString design;
    QString config;
};

TEST_F(PrintCommand, EverySheetReadsBackWithItsTitleAndValues)
{
    // Each sheet name is paired with UTF-8 texts its PDF must contain.
    const struct
    {
        const char *sheet;
        std::vector<const char *> texts; // UTF-8
    } cases[] = {
        {"simple-landscape", {"TRICOT 원단 편직 설계표", "< LACE 2 >", "301.93g", "25.161kg", "2369Y"}},
        {"simple", {"경편 설계도", "QUOTA/DAY : 1770 X 24h X 60 X 0.85 / 20 / 91.44 X 2 = 2369", "KS4 28G"}},
        {"simulation", {"Simulation Data", "128, 128, 128"}},
        {"design", {"Design Data", "1-0/1-2/1-0/1-2//", "d3"}},
        {"design-image", {"Design Image", "Design Window"}},
        {"composition", {"Composition Data", "SPANDEX 40/20 SD", "600"}},
        {"cost", {"가공 원단 원가 계산서(예상)", "Design : LACE 2", "83.3 %"}},
        {"course", {"Course Data", "(10 12)*2"}},
        {"mm-rack", {"mm/Rack Data", "1 ~ 2 : 1700", "3 ~ 3 : 1650"}},
    };
    for (const auto &c : cases) {
        const QString pdf = Out(c.sheet) + QStringLiteral(".pdf");
        // --seed 1 keeps the simulation sheet's values the same on every run.
        const test::CommandResult r
            = Run({QStringLiteral("--print"), QString::fromLatin1(c.sheet), design, QStringLiteral("-o"), pdf,
                   QStringLiteral("--seed"), QStringLiteral("1")});
        ASSERT_EQ(r.exitCode, 0) << c.sheet << ": " << r.err.toStdString();
        const QString text = test::PdfText(pdf);
        // Text starting with "error:" is treated as failed extraction. The test stops here instead
        // of reporting every expected text as missing.
        ASSERT_FALSE(text.startsWith(QStringLiteral("error:"))) << text.toStdString();
        for (const char *expected : c.texts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << c.sheet << ": " << expected << "\n"
                                                                    << text.toStdString();
    }
}

TEST_F(PrintCommand, FieldsAreListedAsNameTabText)
{
    // With --fields and no -o, the sheet is printed as tab-separated name and text lines.
    const test::CommandResult r = Run({QStringLiteral("--print"), QStringLiteral("design"), design,
                                       QStringLiteral("--fields"), QStringLiteral("--chain"), QStringLiteral("3")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Title\tDesign Data\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nbar 1 Chain\t1-0-1/1-2-1/1-0-1/1-2-1//\n")))
        << r.out.toStdString();
}

TEST_F(PrintCommand, FailuresSayWhy)
{
    // A PDF that cannot be written names its file and the cause, and leaves nothing behind.
    const QString nowhere = dir.filePath(QStringLiteral("missing/folder/out.pdf"));
    test::CommandResult r
        = Run({QStringLiteral("--print"), QStringLiteral("mm-rack"), design, QStringLiteral("-o"), nowhere});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(nowhere)) << r.err.toStdString();
    // A failed write must not leave a partial PDF behind.
    EXPECT_FALSE(QFileInfo::exists(nowhere));

    // Course data of lapping not typed in the repeat form.
    DesignData plain = test::HandCheckedDesign();
    // With elModeFlag cleared, the course sheet is refused with exit 1 and a message saying what
    // to set.
    plain.chart.elModeFlag = 0;
    const QString plainPath = Out("plain.trc");
    ASSERT_TRUE(SaveDesign(plainPath, plain, 0));
    r = Run({QStringLiteral("--print"), QStringLiteral("course"), plainPath, QStringLiteral("-o"), Out("c.pdf")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Set EL mode to print."))) << r.err.toStdString();

    // An unknown sheet name, and a .png output for a PDF sheet, are both usage errors with exit 2.
    r = Run({QStringLiteral("--print"), QStringLiteral("poster"), design, QStringLiteral("-o"), Out("p.pdf")});
    EXPECT_EQ(r.exitCode, 2);
    r = Run({QStringLiteral("--print"), QStringLiteral("cost"), design, QStringLiteral("-o"), Out("cost.png")});
    EXPECT_EQ(r.exitCode, 2);
}

TEST_F(PrintCommand, CustomerEditionSheetOnlyInTheCustomerEdition)
{
    // The same arguments run twice. Before the settings file exists the sheet name is unknown and
    // gives exit 2; afterwards it prints.
    const QStringList args {QStringLiteral("--print"), QStringLiteral("composition-marlow"), design,
                            QStringLiteral("-o"), Out("marlow.pdf")};
    EXPECT_EQ(Run(args).exitCode, 2);
    // This path is under the XDG_CONFIG_HOME that Run passes, so the program finds registry.ini
    // there.
    const QString settings = config + QStringLiteral("/Corvane/Warpcraft/4.1");
    ASSERT_TRUE(QDir().mkpath(settings));
    ASSERT_TRUE(WriteFileAtomically(settings + QStringLiteral("/registry.ini"), "[Common]\nIsMarlow=1\n"));
    const test::CommandResult r = Run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString text = test::PdfText(Out("marlow.pdf"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("원단기술자료통보"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("원가계산입력자료"))) << text.toStdString();
}

} // namespace
} // namespace wc
