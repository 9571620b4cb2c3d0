/*
 * Checks the upload export of a design. The XML document built from a hand-worked three-bar design
 * is flattened by Flatten into path=value lines and compared whole. The lapping, threading, weight
 * and name texts are then checked one by one, along with the 320 by 240 crop of chart and
 * simulation pictures and the writing of the package's three files into a folder named after the
 * design. HandCheckedDesign supplies most inputs, and each test takes its own copy before changing
 * it. The last test checks that every language's Upload messages keep the English placeholders.
 */
#include "design/upload.h"

#include "lapping/chartdraw.h"
#include "shell/inifile.h"
#include "shell/stringtable.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace wc {
namespace {

// Yarn colours as the document keeps them (0x00BBGGRR).
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0x000000;
// Stored with blue in the high byte, so rgb_color later reads 200,120,40; it is also the only
// colour the test's lookup gives a Pantone name.
constexpr int32_t kOrange = 0x2878C8; // red 200, green 120, blue 40

// Three bars worked out by hand:
// - L1: 16 courses alternating 1-0 / 1-2, one threading run of yarn A (white), shift 0;
// - L2: 1-0 / 2-3 / 1-0 / 1-2 (not alternating), threaded 2 C in, 1 out, shift 3;
// - L3: the chain of a new bar, its own in/out description, yarn B (black).
// Composition rows of 100 and 50 g/yard and one of 0 over two widths.
DesignData HandCheckedDesign()
{
    DesignData d;
    // Reset fills every field the design below leaves alone with defaults, such as yarn 2's count
    // and filaments, which come out as P/F 40/20 SD.
    d.Reset(MachineDefaults {});
    d.mainData.filePath = "/designs/Sample.trc";
    // The angle brackets and ampersand must be escaped in the attribute; Flatten reads them back
    // unescaped, so matching the expected code text proves the round trip.
    d.mainData.fabricCode = "FC-7 <A&B>";
    d.mainData.bars = 3;
    d.mainData.gauge = 28;
    d.mainData.coursesPerCm = 20;
    d.mainData.width = 105.5;
    // Three bars of 16 courses each; bar 3 keeps the default chain SetBarCount gives it, which
    // shows up as 2,3 / 1,0.
    d.document.SetBarCount(3, 16);

    Tex &l1 = d.document.bars[0];
    for (size_t c = 0; c < l1.chain.size(); ++c)
        l1.chain[c] = c % 2 == 0 ? ChainLink {1, 0, 1} : ChainLink {1, 2, 2};
    // A single threaded run is written as FULL whatever its needle count.
    l1.threading = {{0, 1, true, false}};
    Tex &l2 = d.document.bars[1];
    l2.chain = {{1, 0, 0}, {2, 3, 3}, {1, 0, 0}, {1, 2, 2}};
    // Two needles of yarn 2 (letter C), then one empty needle: the inout text 2C 1X.
    l2.threading = {{2, 2, true, false}, {0, 1, false, false}};
    l2.shift = 3;
    // Bar 3's own description replaces its threading text; the trailing control character is
    // expected to be removed from the output.
    d.guideBars.inOutDescription[2] = "1 in 1 out \x01";

    d.document.yarns.resize(3);
    Yarn &a = d.document.yarns[0];
    a.color = kWhite;
    a.count = 75;
    a.filaments = 36;
    // The document is expected to carry this byte as the matching Unicode character, encoded in
    // UTF-8.
    SetYarnText(a.maker, "Caf\xe9 & Co"); // Windows-1252 bytes
    SetYarnText(a.code, "Y-01");
    d.document.yarns[1].color = kBlack;
    // A spec text, when present, is used as it is instead of the P/F count/filaments form.
    SetYarnText(d.document.yarns[1].spec, "NYLON 40/12");
    d.document.yarns[2].color = kOrange;
    // Each row gives yarn index, layer index, use, beam, total, a value no expectation shows,
    // grams per yard, ratio and mmrack. Ratio is printed with two decimals (66.666666 gives 66.67,
    // and 0.0 gives 0). The grams 100 + 50 + 0 = 150 feed both weights per width.
    d.document.yarnUses = {{0, 0, 10, 2, 20, 1.0, 100.0, 66.666666, 1234},
                           {2, 1, 4, 3, 12, 0.5, 50.0, 33.333333, 1700},
                           {1, 2, 0, 0, 0, 0.0, 0.0, 0.0, 900}};

    d.metaData.machineName = "KS-3";
    d.metaData.speed = 1770;
    // These fill the quota line: 1770 x 24 x 60 x 0.85 = 2,166,480; divided by 20 courses per cm
    // that is 108,324; divided by 91.44 it is 1184.65; times 2 widths it is 2369.29.
    d.metaData.hours = 24;
    d.metaData.efficiency = 85;
    d.metaData.widthCount = 2;
    // Printed rounded to two decimals, as 28.13.
    d.simulation.wpi = 28.125;
    d.simulation.cpc = 24;
    d.simulation.fabricWidth = 54.5;
    // Appears as magnification_ratio 4.0.
    d.simulation.zoom = 4;
    d.simulation.tenths = 0;
    return d;
}

// Every element as "path=value" in document order (attributes other than value after the name).
QStringList Flatten(const QByteArray &xml)
{
    QStringList lines;
    QStringList path;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            QString step = reader.name().toString();
            // Attributes other than value become [name=value] steps, so a layer's name sits in the
            // path and each leaf line shows only its value.
            for (const QXmlStreamAttribute &a : reader.attributes())
                if (a.name() != QLatin1String("value"))
                    step += QStringLiteral("[%1=%2]").arg(a.name().toString(), a.value().toString());
            path << step;
            // Elements without a value attribute, such as layers and production, give no line of
            // their own but stay on the path until their end element.
            if (reader.attributes().hasAttribute(QStringLiteral("value")))
                lines << path.join(QLatin1Char('/')) + QLatin1Char('=')
                        + reader.attributes().value(QStringLiteral("value")).toString();
        } else if (reader.isEndElement()) {
            path.removeLast();
        }
    }
    // Any malformed XML, including bad escaping of the code attribute, fails the test here.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return lines;
}

TEST(Upload, DocumentOfAHandCheckedDesign)
{
    UploadOptions options;
    options.pantoneCode
        = [](int32_t colour) { return colour == kOrange ? QStringLiteral("PANTONE 16-1448") : QString(); };
    const QByteArray xml = UploadDocument(HandCheckedDesign(), QStringLiteral("SAMPLE"), options);
    // The declaration must come first and name UTF-8 before any element.
    ASSERT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const QString p = QStringLiteral("project[name=SAMPLE][code=FC-7 <A&B>]");
    const QString l = p + QStringLiteral("/layers/layer[name=L%1]/");
    // The list follows document order: layers L1 to L3 in bar order, each starting with its yarn
    // block, then production. Yarn letters follow the yarn index (0 A, 1 B, 2 C), not the bar. Lab
    // values are whole numbers. The COS count is the number of all courses, while the lapping
    // lists only the repeat.
    const QStringList expected = {
        l.arg(1) + "yarn/idx=A",
        l.arg(1) + "yarn/maker=Caf\u00e9 & Co",
        l.arg(1) + "yarn/spec=P/F 75/36 SD",
        l.arg(1) + "yarn/code=Y-01",
        l.arg(1) + "yarn/rgb_color=255,255,255",
        l.arg(1) + "yarn/lab_color=100/0/0",
        l.arg(1) + "yarn/pantone_color=",
        l.arg(1) + "ratio=66.67",
        l.arg(1) + "mmrack=1234",
        l.arg(1) + "use=10",
        l.arg(1) + "beam=2",
        l.arg(1) + "total=20",
        l.arg(1) + "chainlink/course=1,0 / 1,2 /  =   16 COS",
        l.arg(1) + "array=0",
        l.arg(1) + "inout=FULL  START=0",
        l.arg(2) + "yarn/idx=C",
        l.arg(2) + "yarn/maker=",
        l.arg(2) + "yarn/spec=P/F 40/20 SD",
        l.arg(2) + "yarn/code=",
        l.arg(2) + "yarn/rgb_color=200,120,40",
        l.arg(2) + "yarn/lab_color=58/28/55",
        l.arg(2) + "yarn/pantone_color=PANTONE 16-1448",
        l.arg(2) + "ratio=33.33",
        l.arg(2) + "mmrack=1700",
        l.arg(2) + "use=4",
        l.arg(2) + "beam=3",
        l.arg(2) + "total=12",
        l.arg(2) + "chainlink/course=1,0 / 2,3 / 1,0 / 1,2 /  =   4 COS",
        l.arg(2) + "array=3",
        l.arg(2) + "inout=2C 1X   START=3",
        l.arg(3) + "yarn/idx=B",
        l.arg(3) + "yarn/maker=",
        l.arg(3) + "yarn/spec=NYLON 40/12",
        l.arg(3) + "yarn/code=",
        l.arg(3) + "yarn/rgb_color=0,0,0",
        l.arg(3) + "yarn/lab_color=0/0/0",
        l.arg(3) + "yarn/pantone_color=",
        l.arg(3) + "ratio=0",
        l.arg(3) + "mmrack=900",
        l.arg(3) + "use=0",
        l.arg(3) + "beam=0",
        l.arg(3) + "total=0",
        // A new bar's chain alternates 2-3 and 1-0 over the 16 courses.
        l.arg(3) + "chainlink/course=2,3 / 1,0 /  =   16 COS",
        l.arg(3) + "array=0",
        l.arg(3) + "inout=1 in 1 out ", // the control character is dropped
        p + "/production/row/wpi=28",
        p + "/production/row/cpi=20",
        p + "/production/row/width=105.5",
        p + "/production/row/weight_per_width=75.0",
        p + "/production/simulated/wpi=28.13",
        p + "/production/simulated/cpi=24",
        p + "/production/simulated/width=54.5",
        p + "/production/simulated/weight_per_width=90.0", // 150 / 20 x 24 / 2
        p + "/production/quota_per_day=1770 X 24h X 60 X 0.85 / 20 / 91.44 X 2 = 2369.29",
        p + "/production/machine_name=KS-3",
        p + "/production/note=test",
        p + "/production/magnification_ratio=4.0",
    };
    // Comparing whole lists also checks that no extra element appears and that the order holds.
    EXPECT_EQ(Flatten(xml), expected);
}

TEST(Upload, LayersWithoutTheirRowOrYarnGetEmptyYarnTexts)
{
    DesignData d = HandCheckedDesign();
    // L2 has no row at all; the row of L3 names a yarn that was removed.
    d.document.yarnUses = {{0, 0, 10, 2, 20, 1.0, 100.0, 100.0, 1234}, {7, 2, 1, 1, 1, 0.0, 0.0, 0.0, 5}};
    // Widths and courses per cm are the divisors of both weights per width and of the quota.
    d.metaData.widthCount = 0;
    d.mainData.coursesPerCm = 0;
    const QStringList lines = Flatten(UploadDocument(d, QStringLiteral("SAMPLE"), {}));
    // Collects the text after the last '=' of every line that contains tail, in document order.
    auto value = [&lines](const QString &tail) {
        QStringList found;
        for (const QString &line : lines)
            if (line.contains(tail))
                found << line.section(QLatin1Char('='), -1);
        return found;
    };
    EXPECT_EQ(value("yarn/idx="), (QStringList {"A", "", ""}));
    EXPECT_EQ(value("yarn/rgb_color="), (QStringList {"255,255,255", "", ""}));
    EXPECT_EQ(value("/total="), (QStringList {"20", "0", "1"}));
    EXPECT_EQ(value("/mmrack="), (QStringList {"1234", "0", "5"}));
    // No widths and no courses per centimetre: nothing to divide by.
    EXPECT_EQ(value("weight_per_width="), (QStringList {"-", "-"}));
    // The quota line keeps its factors, with 0 where the courses per cm and widths stood, and
    // shows '-' as the result.
    EXPECT_TRUE(lines.contains("project[name=SAMPLE][code=FC-7 <A&B>]/production/quota_per_day=1770 X 24h X 60 X "
                               "0.85 / 0 / 91.44 X 0 = -"));
}

TEST(Upload, LappingTextForms)
{
    // The expected texts print the first two links once when the whole chain repeats them:
    // a-b-a-b-a (odd) and a-b-a-c are printed in full, while four a's count as the repeat a-a.
    // Each text ends with the total course count; an empty chain leaves only that count.
    const ChainLink a {1, 0, 1}, b {1, 2, 2}, c {2, 3, 3};
    const ChainLink aOtherExit {1, 0, 0};
    const struct
    {
        std::vector<ChainLink> chain;
        const char *text;
    } cases[] = {
        {{a, b, a, b, a, b}, "1,0 / 1,2 /  =   6 COS"},
        {{a, b, aOtherExit, b}, "1,0 / 1,2 /  =   4 COS"}, // exits are not compared
        {{a, b, c}, "1,0 / 1,2 / 2,3 /  =   3 COS"},
        {{a, b}, "1,0 / 1,2 /  =   2 COS"},
        {{a, b, a, b, a}, "1,0 / 1,2 / 1,0 / 1,2 / 1,0 /  =   5 COS"},
        {{a, b, a, c}, "1,0 / 1,2 / 1,0 / 2,3 /  =   4 COS"},
        {{a, a, a, a}, "1,0 / 1,0 /  =   4 COS"},
        {{}, " =   0 COS"},
    };
    for (const auto &t : cases)
        EXPECT_EQ(UploadLappingText(t.chain), QString::fromLatin1(t.text)) << t.text;
}

TEST(Upload, ThreadingText)
{
    Tex bar;
    // The shift is always shown as START, here 5.
    bar.shift = 5;
    const struct
    {
        std::vector<WaleState> runs;
        const char *text;
    } cases[] = {
        {{{0, 4, true, false}}, "FULL  START=5"},
        {{{1, 4, false, false}}, "FULL  START=5"},
        {{}, "FULL  START=5"},
        {{{0, 2, true, false}, {0, 1, false, false}}, "2A 1X   START=5"},
        {{{27, 1, true, false}, {1, 3, true, false}}, "1AB 3B   START=5"},
    };
    for (const auto &t : cases) {
        bar.threading = t.runs;
        EXPECT_EQ(UploadThreadingText(bar, {}), QString::fromLatin1(t.text)) << t.text;
    }
    // A non-empty description replaces the whole text, START included.
    EXPECT_EQ(UploadThreadingText(bar, QStringLiteral("as drawn")), QStringLiteral("as drawn"));
}

TEST(Upload, WeightPerWidthIsGroupedWithOneDecimal)
{
    DesignData d;
    d.Reset(MachineDefaults {});
    // Rows of 2000 and 468.64 g sum to 2468.64; over 2 widths that is 1234.32, shown with a
    // thousands comma and one decimal as 1,234.3.
    d.document.yarnUses = {{0, 0, 0, 0, 0, 0, 2000.0, 0, 0}, {0, 1, 0, 0, 0, 0, 468.64, 0, 0}};
    d.metaData.widthCount = 2;
    d.mainData.coursesPerCm = 20;
    d.simulation.cpc = 30;
    EXPECT_EQ(UploadWeightPerWidth(d), QStringLiteral("1,234.3"));
    EXPECT_EQ(UploadSimulatedWeightPerWidth(d), QStringLiteral("1,851.5")); // 2468.64 / 20 x 30 / 2
}

TEST(Upload, NameIsOneSafePathComponent)
{
    // A name is the file's base name without its last extension, upper-cased, with control
    // characters removed and outer spaces trimmed, so lace.v2.trc keeps .V2. Non-ASCII letters are
    // kept as they are. A base name of only dots, or no base name at all, gives an empty name.
    const struct
    {
        const char *path;
        QString name;
    } cases[] = {
        {"/home/d/Sample.trc", "SAMPLE"},
        {"C:\\designs\\lace 2.trc", "LACE 2"},
        {"/home/d/lace.v2.trc", "LACE.V2"},
        {"/home/d/a\x01\x1f"
         "b.trc",
         "AB"},
        {"/home/d/  spaced  .trc", "SPACED"},
        {"/home/d/\xea\xb0\x80\xeb\x82\x98.trc", QString::fromUtf8("\xea\xb0\x80\xeb\x82\x98")},
        {"/home/d/...trc", ""},
        {"/home/d/..", ""},
        {"/home/d/", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UploadName(QString::fromUtf8(c.path)), c.name) << c.path;
}

// A picture whose every pixel tells where it came from.
QImage Numbered(int w, int h)
{
    // Red and green hold x and y modulo 256, and blue holds their high parts, so every pixel of a
    // picture up to 4096 wide and high names its place.
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    return image;
}

TEST(Upload, CropTakesTheBottomRightCornerOnWhite)
{
    // From 400 x 300 the last 320 x 240 is taken, so the corner starts at (80, 60).
    const QImage large = UploadCrop(Numbered(400, 300));
    ASSERT_EQ(large.size(), QSize(320, 240));
    EXPECT_EQ(large.pixel(0, 0), Numbered(400, 300).pixel(80, 60));
    EXPECT_EQ(large.pixel(319, 239), Numbered(400, 300).pixel(399, 299));

    // Narrower and lower: from the source's left and top edges, white beyond it.
    const QImage small = UploadCrop(Numbered(100, 50));
    EXPECT_EQ(small.pixel(0, 0), Numbered(100, 50).pixel(0, 0));
    EXPECT_EQ(small.pixel(99, 49), Numbered(100, 50).pixel(99, 49));
    EXPECT_EQ(small.pixel(100, 0), qRgb(255, 255, 255));
    EXPECT_EQ(small.pixel(0, 50), qRgb(255, 255, 255));

    // A null picture still yields the full size, all white.
    const QImage none = UploadCrop(QImage());
    ASSERT_EQ(none.size(), QSize(320, 240));
    for (int y = 0; y < none.height(); ++y)
        for (int x = 0; x < none.width(); ++x)
            ASSERT_EQ(none.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

TEST(Upload, ChartPictureIsTheCornerOfTheWholeChart)
{
    // A grey cell with a white bottom row, so any shift in where cell edges fall changes the
    // pixels.
    QImage cell(20, 20, QImage::Format_BGR888);
    cell.fill(QColor(90, 90, 90));
    for (int i = 0; i < 20; ++i)
        cell.setPixelColor(i, 19, Qt::white);
    const struct
    {
        int32_t zoom;
        int32_t needles;
        int32_t courses;
    } cases[] = {{4, 150, 16}, {16, 150, 16}, {4, 10, 4}, {1, 40, 100}};
    // The cases cover two zooms, several needle limits and more courses than the 16 the design
    // starts with.
    for (const auto &c : cases) {
        DesignData d = HandCheckedDesign();
        d.chart.zoom = c.zoom;
        d.mainData.courses = c.courses;
        d.document.SetCourses(c.courses);
        // A bar repeated in the chart must be drawn the same way by both paths.
        d.document.bars[1].repeatInChart = true;
        UploadOptions options;
        options.cellPicture = cell;
        options.chartMaxNeedles = c.needles;
        ChartImageSettings settings;
        settings.zoom = c.zoom;
        settings.maxNeedles = c.needles;
        settings.courses = c.courses;
        settings.cellPicture = cell;
        TexLayer whole = d.document;
        // The expected picture is drawn from a copy of the document with the settings the options
        // and design imply, then cropped the same way.
        const QImage expected = UploadCrop(ChartFullImage(whole, settings));
        const QImage picture = UploadChartPicture(d.document, d, options);
        ASSERT_EQ(picture.size(), QSize(320, 240));
        // Both are converted to one format so that only pixel values are compared.
        EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB888), expected.convertToFormat(QImage::Format_RGB888))
            << "zoom " << c.zoom << ", " << c.needles << " needles, " << c.courses << " courses";
    }
}

TEST(Upload, PackageFilesAreWrittenIntoTheirFolder)
{
    QTemporaryDir dir;
    DesignData d = HandCheckedDesign();
    UploadPackage package;
    ASSERT_EQ(MakeUploadPackage(d, QStringLiteral("SAMPLE"), {}, &package), UploadStatus::Ok);
    const QString uploadFolder = dir.filePath("Upload");
    QString failed;
    // The first write creates the Upload folder and the design's folder inside it.
    ASSERT_EQ(WriteUploadPackage(package, uploadFolder, &failed), UploadStatus::Ok) << failed.toStdString();
    // An existing folder is used as it is.
    ASSERT_EQ(WriteUploadPackage(package, uploadFolder, &failed), UploadStatus::Ok);

    const QDir folder(uploadFolder + "/SAMPLE");
    // Exactly three files, each named after the package name.
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
              (QStringList {"SAMPLE.xml", "SAMPLE_design.jpg", "SAMPLE_simulation.jpg"}));
    QFile xml(folder.filePath("SAMPLE.xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    // The XML is written byte for byte as built.
    EXPECT_EQ(xml.readAll(), package.xml);
    const QImage chart(folder.filePath("SAMPLE_design.jpg"));
    EXPECT_EQ(chart.size(), QSize(320, 240));
    // Without a simulated picture the simulation picture is white.
    const QImage simulation(folder.filePath("SAMPLE_simulation.jpg"));
    ASSERT_EQ(simulation.size(), QSize(320, 240));
    // JPEG compression shifts white slightly, so any near-white pixel (gray of at least 250) is
    // accepted.
    for (const QPoint p : {QPoint(0, 0), QPoint(160, 120), QPoint(319, 239)})
        EXPECT_GE(qGray(simulation.pixel(p)), 250);
}

TEST(Upload, EveryFailedWriteIsReported)
{
    QTemporaryDir dir;
    DesignData d = HandCheckedDesign();
    UploadPackage package;
    ASSERT_EQ(MakeUploadPackage(d, QStringLiteral("SAMPLE"), {}, &package), UploadStatus::Ok);
    auto touch = [](const QString &path) {
        QFile f(path);
        // Creates an empty file where a folder is expected.
        return f.open(QIODevice::WriteOnly);
    };
    QString failed;

    // The upload folder is a file.
    ASSERT_TRUE(touch(dir.filePath("a")));
    // failed receives the path that could not be made into a folder.
    EXPECT_EQ(WriteUploadPackage(package, dir.filePath("a"), &failed), UploadStatus::FolderFailed);
    EXPECT_EQ(failed, dir.filePath("a"));

    // The design's folder is a file.
    ASSERT_TRUE(QDir(dir.path()).mkpath("b"));
    ASSERT_TRUE(touch(dir.filePath("b/SAMPLE")));
    EXPECT_EQ(WriteUploadPackage(package, dir.filePath("b"), &failed), UploadStatus::FolderFailed);
    EXPECT_EQ(failed, dir.filePath("b/SAMPLE"));

    // A picture's place is taken by a folder: the files before it stay, the rest is not written.
    ASSERT_TRUE(QDir(dir.path()).mkpath("c/SAMPLE/SAMPLE_design.jpg"));
    // The files are written in the order XML, design, simulation, and writing stops at the first
    // failure.
    EXPECT_EQ(WriteUploadPackage(package, dir.filePath("c"), &failed), UploadStatus::WriteFailed);
    EXPECT_EQ(failed, dir.filePath("c/SAMPLE/SAMPLE_design.jpg"));
    EXPECT_TRUE(QFile::exists(dir.filePath("c/SAMPLE/SAMPLE.xml")));
    EXPECT_FALSE(QFile::exists(dir.filePath("c/SAMPLE/SAMPLE_simulation.jpg")));

    // A name that is no single path component is never used.
    for (const char *name : {"", "..", "A/B", "..\\X"}) {
        package.name = QString::fromLatin1(name);
        // Both functions refuse an empty name, '..' and names holding either kind of separator
        // before touching the disk, so folder d is never created.
        EXPECT_EQ(WriteUploadPackage(package, dir.filePath("d"), &failed), UploadStatus::NoName) << name;
        EXPECT_EQ(MakeUploadPackage(d, package.name, {}, &package), UploadStatus::NoName) << name;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("d")));
}

TEST(Upload, MessagesInEveryLanguageKeepTheirPlaceholders)
{
    const QString data = QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR);
    LanguageFiles english;
    english.Load(data, QStringLiteral("English"));
    // Placeholders are % followed by a digit; sorting the matches lets a translation reorder them.
    const QRegularExpression placeholder(QStringLiteral("%\\d"));
    auto placeholders = [&placeholder](const QString &text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        found.sort();
        return found;
    };
    for (const char *language : {"English", "Korean", "Chinese"}) {
        LanguageFiles files;
        files.Load(data, QString::fromLatin1(language));
        // Each language must declare exactly ten Upload messages, numbered 0 to 9.
        EXPECT_EQ(files.LanguageFile().ReadInteger(QStringLiteral("Upload"), QStringLiteral("Length"), 0), 10);
        for (int i = 0; i < 10; ++i) {
            const QString text = files.LanguageFile().ReadString(QStringLiteral("Upload"), QString::number(i));
            EXPECT_FALSE(text.isEmpty()) << language << " " << i;
            EXPECT_EQ(placeholders(text),
                      placeholders(english.LanguageFile().ReadString(QStringLiteral("Upload"), QString::number(i))))
                << language << " " << i;
        }
    }
}

} // namespace
} // namespace wc
