// One design in every form: what the JSON reader and the design-file reader accept is the same design,
// normalised the same way and held to the same limits.
#include "design/designchanges.h"
#include "design/designfile.h"
#include "design/designjson.h"
#include "design/designlimits.h"
#include "design/designnormalise.h"
#include "shell/binaryio.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace wc {
namespace {

// Wraps body in a JSON object that starts with the format and version keys; a comma is added only
// for a non-empty body, so Json("") is those two keys alone.
QByteArray Json(const char *body)
{
    QByteArray json = R"({"format": "warpcraft-design", "version": 1)";
    if (*body)
        json += ", ";
    return json + body + "}";
}

// Passes local variables for the mode and error when the caller gives none, so DesignFromJson
// always gets valid pointers; returns whether the read succeeded.
bool ReadJson(const QByteArray &json, DesignData *d, QString *error = nullptr, uint8_t *mode = nullptr)
{
    uint8_t m = 0;
    QString e;
    const bool ok = DesignFromJson(json, d, mode ? mode : &m, error ? error : &e, MachineDefaults {});
    return ok;
}

// Every per-course list of every bar and the treatment marks have the course count; the chart boxes
// say what the bars say.
void ExpectNormalised(const DesignData &d)
{
    const auto courses = static_cast<size_t>(d.mainData.courses);
    EXPECT_EQ(d.mainData.bars, d.document.BarCount());
    for (const Tex &bar : d.document.bars) {
        EXPECT_EQ(bar.courseCount, d.mainData.courses);
        EXPECT_EQ(bar.chain.size(), courses);
        EXPECT_EQ(bar.courseStates.size(), courses);
        EXPECT_EQ(bar.courseMarkA.size(), courses);
        EXPECT_EQ(bar.courseMarkB.size(), courses);
    }
    EXPECT_EQ(d.treatment.courseMarks.size(), courses);
    // Boxes are checked for all kMaxBars slots, so a slot beyond the bar count must hold false.
    for (int i = 0; i < kMaxBars; ++i) {
        const bool exists = i < d.document.BarCount();
        const auto k = static_cast<size_t>(i);
        EXPECT_EQ(d.chart.repeatChecks[k], exists && d.document.bars[k].repeatInChart) << i;
        EXPECT_EQ(d.chart.overlapChecks[k], exists && d.document.bars[k].visibleInChart) << i;
    }
}

TEST(DesignForms, JsonReadsTheSameStraightOrThroughADesignFile)
{
    const struct
    {
        const char *name;
        const char *body;
        int courses;
        int bars;
        std::function<void(const DesignData &)> check;
    } cases[] = {
        {"no document", R"("mainData": {"courses": 5})", 5, 2, nullptr},
        {"no bars", R"("mainData": {"bars": 3, "courses": 4}, "document": {"bars": []})", 4, 3, nullptr},
        {"short chain", R"("mainData": {"courses": 6},
           "document": {"bars": [{"chain": [{"from": 1, "to": 0}, {"from": 1, "to": 2}]}]})",
         6, 1,
         [](const DesignData &d) {
             // The given links keep their exits; the rest are the links of a new course.
             EXPECT_EQ(d.document.bars[0].chain[1], (ChainLink {1, 2, 1}));
             EXPECT_EQ(d.document.bars[0].chain[2], (ChainLink {2, 3, 2}));
             EXPECT_EQ(d.document.bars[0].chain[5], (ChainLink {1, 0, 1}));
         }},
        {"long chain",
         R"("mainData": {"courses": 3}, "document": {"bars": [{"lapping": "1-0/1-2/3-4/5-6/7-8//"}]})", 3, 1,
         [](const DesignData &d) { EXPECT_EQ(d.document.bars[0].chain[2].from, 3); }},
        {"short course states and marks", R"("mainData": {"courses": 4}, "document": {"bars": [
           {"courseStates": [{"runIn": 1500, "defaultRunIn": 7, "runInRatio": 90}],
            "courseMarkA": [true], "courseMarkB": [true, true, true, true, true, true], "courseCount": 9}]})",
         4, 1,
         [](const DesignData &d) {
             const Tex &bar = d.document.bars[0];
             EXPECT_EQ(bar.courseStates[0], (CourseState2 {1500, 7, 90}));
             // The states past the one given take the default state.
             EXPECT_EQ(bar.courseStates[3], CourseState2 {});
             // courseMarkA's single value is padded with false to four courses and courseMarkB's
             // six values are cut to four; the stated courseCount 9 yields to the header's 4.
             EXPECT_EQ(bar.courseMarkA, (std::vector<bool> {true, false, false, false}));
             EXPECT_EQ(bar.courseMarkB, (std::vector<bool> {true, true, true, true}));
         }},
        {"repeatInChart on a bar", R"("document": {"bars": [{}, {"repeatInChart": true}, {"repeatInChart": false}]},
           "chart": {"repeatChecks": [true, false, true, false, false, false, true]})",
         16, 3,
         [](const DesignData &d) {
             // A bar that says so decides; a bar that does not takes the chart's box; no box without a bar.
             EXPECT_TRUE(d.document.bars[0].repeatInChart);
             // Bar 0 has no key and takes the chart's true box; bar 1's own true decides.
             EXPECT_TRUE(d.document.bars[1].repeatInChart);
             // Bar 2 says false although the chart box at 2 is true.
             EXPECT_FALSE(d.document.bars[2].repeatInChart);
             // Box 6 is true in the JSON, but there is no seventh bar, so it is cleared.
             EXPECT_FALSE(d.chart.repeatChecks[6]);
         }},
        {"hidden bar", R"("document": {"bars": [{"visibleInChart": false}, {}]})", 16, 2,
         [](const DesignData &d) { EXPECT_FALSE(d.chart.overlapChecks[0]); }},
        {"short treatment", R"("mainData": {"courses": 3}, "treatment": {"method": 1,
           "courseMarks": [[true, false, false, false, false, false, true]]})",
         3, 2, [](const DesignData &d) { EXPECT_TRUE(d.treatment.courseMarks[0][6]); }},
        {"image yarn", R"("document": {"yarns": [{}, {"hasImage": 1, "designDiameter": 0.25, "designDpi": 160,
           "designUnit": 1, "image": ""}]})",
         16, 2,
         [](const DesignData &d) {
             // With an image the design fields are kept, unlike a designDiameter on a plain yarn,
             // which the limits test refuses.
             EXPECT_EQ(d.document.yarns[1].designDiameter, 0.25);
             EXPECT_EQ(d.document.yarns[1].designDpi, 160);
         }},
        {"plain yarn with its design fields at 0",
         R"("document": {"yarns": [{"designDiameter": 0, "designDpi": 0}]})", 16, 2, nullptr},
        {"empty yarn list", R"("document": {"yarns": []})", 16, 2,
         [](const DesignData &d) { EXPECT_EQ(d.document.yarns.size(), 1u); }},
    };
    // Each case is read, written to JSON and read again, and also encoded to a design file and
    // decoded; both must give the same JSON and the same file bytes, so the two readers normalise
    // alike.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DesignData d;
        QString error;
        ASSERT_TRUE(ReadJson(Json(c.body), &d, &error)) << error.toStdString();
        EXPECT_EQ(d.mainData.courses, c.courses);
        EXPECT_EQ(d.mainData.bars, c.bars);
        ExpectNormalised(d);
        if (c.check)
            c.check(d);

        const QByteArray json = DesignToJson(d, 0);
        DesignData straight;
        ASSERT_TRUE(ReadJson(json, &straight, &error)) << error.toStdString();
        DesignData viaFile;
        ASSERT_EQ(DecodeDesign(EncodeDesign(d, 0), &viaFile, MachineDefaults {}), OpenStatus::Ok);
        ExpectNormalised(viaFile);
        EXPECT_EQ(DesignToJson(straight, 0), json);
        EXPECT_EQ(DesignToJson(viaFile, 0), json);
        EXPECT_EQ(EncodeDesign(straight, 0), EncodeDesign(viaFile, 0));
    }
}

TEST(DesignForms, OnlyFormatAndVersionIsTheNewDesign)
{
    // From the checks here and below, the first value of MachineDefaults is the bar count and the
    // last three are gauge, courses per cm and width.
    for (const MachineDefaults &defaults : {MachineDefaults {}, MachineDefaults {5, 40, 32, 18, 130}}) {
        DesignData fresh;
        fresh.Reset(defaults);
        DesignData read;
        uint8_t mode = 0;
        QString error;
        ASSERT_TRUE(DesignFromJson(Json(""), &read, &mode, &error, defaults)) << error.toStdString();
        // JSON with only the two keys must match a reset design byte for byte, in both forms.
        EXPECT_EQ(EncodeDesign(read, 0), EncodeDesign(fresh, 0));
        EXPECT_EQ(DesignToJson(read, 0), DesignToJson(fresh, 0));
        EXPECT_EQ(read.document.BarCount(), defaults.bars);
        ExpectNormalised(read);
    }
}

TEST(DesignForms, ValuesNoDesignMayHoldAreRefusedNamingTheKey)
{
    const struct
    {
        const char *body;
        const char *path;
    } cases[] = {
        {R"("mainData": {"coursesPerCm": 5e-324})", "mainData.coursesPerCm: 5e-324 is out of range"},
        {R"("mainData": {"coursesPerCm": 0})", "mainData.coursesPerCm"},
        {R"("mainData": {"gauge": 0})", "mainData.gauge: 0 is out of range (1 to 100)"},
        {R"("mainData": {"gauge": 100000})", "mainData.gauge"},
        {R"("mainData": {"width": 0})", "mainData.width"},
        {R"("simulation": {"zoom": 0})", "simulation.zoom"},
        {R"("simulation": {"cpc": 0.001})", "simulation.cpc"},
        {R"("simulation": {"fabricWidth": 1e300})", "simulation.fabricWidth"},
        {R"("simulation": {"effect": 3})", "simulation.effect"},
        {R"("document": {"yarns": [{"count": 0}]})", "document.yarns[0].count"},
        {R"("document": {"yarns": [{}, {"count": -1}]})", "document.yarns[1].count"},
        {R"("document": {"yarns": [{"count": 1e9}]})", "document.yarns[0].count"},
        {R"("document": {"yarns": [{"count": 1e308}]})", "document.yarns[0].count"},
        {R"("document": {"yarns": [{"filaments": -3}]})", "document.yarns[0].filaments"},
        {R"("document": {"yarns": [{"filaments": 0}]})", "document.yarns[0].filaments"},
        {R"("document": {"yarns": [{"shadeA": 1.5}]})", "document.yarns[0].shadeA"},
        {R"("document": {"yarns": [{"shadeB": -0.1}]})", "document.yarns[0].shadeB"},
        {R"("document": {"yarns": [{"designDiameter": 0.3}]})",
         "document.yarns[0].designDiameter: kept only for a yarn with an image"},
        {R"("document": {"yarns": [{"hasImage": 0, "designDpi": 160}]})", "document.yarns[0].designDpi"},
        {R"("document": {"yarns": [{"designUnit": 1}]})", "document.yarns[0].designUnit"},
        {R"("document": {"bars": [{"threading": [{"needleCount": 10066326}]}]})",
         "document.bars[0].threading[0].needleCount"},
        {R"("document": {"bars": [{"threading": [{"needleCount": 10000000}, {"needleCount": 1000000}]}]})",
         "document.bars[0].threading: 11000000 needles"},
        {R"("document": {"bars": [{"threading": [{"needleCount": 4001}]}, {"threading": [{"needleCount": 4003}]},
           {"threading": [{"needleCount": 4007}]}]})",
         "document.bars: the threading repeats of the bars give a complete-needle count beyond 10066325"},
        {R"("document": {"completeNeedles": 0})", "document.completeNeedles"},
        {R"("document": {"completeNeedles": 10066326, "completeNeedlesAuto": 0})", "document.completeNeedles"},
        {R"("metaData": {"logo": "Qk0AAAA="})", "metaData.logo: not a Windows bitmap file"},
        {R"("metaData": {"machineName": 3})", "metaData.machineName: expected a text"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        DesignData d;
        d.mainData.gauge = 77;
        QString error;
        // Each error must start with the key path; the gauge set to 77 beforehand shows a refused
        // read leaves d untouched. Two needle counts of 10000000 and 1000000 each fit, but
        // together make 11000000; 4001, 4003 and 4007 are each small but share no factor, so no
        // count near the 10066325 limit is a multiple of all three.
        EXPECT_FALSE(ReadJson(Json(c.body), &d, &error));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.path))) << error.toStdString();
        EXPECT_EQ(d.mainData.gauge, 77); // untouched
    }
    // The ends of every range are inside it.
    DesignData d;
    QString error;
    // The bounds themselves are accepted, e.g. gauge 100 and a needle count of 10066325, one below
    // the refused 10066326.
    EXPECT_TRUE(ReadJson(Json(R"("mainData": {"gauge": 100, "coursesPerCm": 1, "width": 1000},
        "simulation": {"zoom": 100, "cpc": 100, "fabricWidth": 1},
        "document": {"yarns": [{"count": 1, "filaments": 1, "shadeA": 0, "shadeB": 1}],
                     "bars": [{"threading": [{"needleCount": 10066325}]}]})"),
                         &d, &error))
        << error.toStdString();
}

// A design file holding what its writer was given, checked or not.
QByteArray FileOf(const std::function<void(DesignData &)> &change)
{
    // Builds from a reset design and encodes with no checks, so the file can hold values the
    // readers must refuse or mend.
    DesignData d;
    d.Reset(MachineDefaults {});
    change(d);
    return EncodeDesign(d, 0);
}

TEST(DesignForms, TheDesignFileReaderAppliesTheSameLimits)
{
    // Reals that are not numbers, used for the mended cases below.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Refused as damaged, naming the value; the open design is untouched.
    const struct
    {
        const char *path;
        std::function<void(DesignData &)> change;
    } refused[] = {
        {"document.yarns[0].count", [](DesignData &d) { d.document.yarns[0].count = 0; }},
        {"document.yarns[0].filaments", [](DesignData &d) { d.document.yarns[0].filaments = -1; }},
        {"document.yarns[0].shadeA", [](DesignData &d) { d.document.yarns[0].shadeA = 2; }},
        {"document.bars[1].threading[0].needleCount",
         [](DesignData &d) { d.document.bars[1].threading[0].needleCount = 2147483647; }},
        {"document.bars[0].threading[0].needleCount",
         [](DesignData &d) { d.document.bars[0].threading[0].needleCount = -5; }},
        {"document.completeNeedlesAuto", [](DesignData &d) { d.document.completeNeedlesAuto = 5; }},
        {"simulation.zoom", [](DesignData &d) { d.simulation.zoom = 0; }},
        {"simulation.fuzz", [](DesignData &d) { d.simulation.fuzz = 100; }},
        {"metaData.logo", [](DesignData &d) { d.metaData.logo = QByteArray("BM\x10\0\0\0garbage!!", 16); }},
    };
    // Each file must answer Damaged with a fault starting with the key path, and the open design
    // keeps its fabricCode "open".
    for (const auto &c : refused) {
        SCOPED_TRACE(c.path);
        DesignData open;
        open.Reset(MachineDefaults {});
        open.mainData.fabricCode = "open";
        QString fault;
        EXPECT_EQ(DecodeDesign(FileOf(c.change), &open, MachineDefaults {}, &fault), OpenStatus::Damaged);
        EXPECT_TRUE(fault.startsWith(QString::fromLatin1(c.path))) << fault.toStdString();
        EXPECT_EQ(open.mainData.fabricCode, "open");
    }

    // Reals that are not numbers take their field's default, and unusable machine basics the machine
    // defaults (files of programs that let a gauge of 0 through); what is read then goes to JSON and back.
    const MachineDefaults defaults {2, 16, 32, 18, 120};
    DesignData mended;
    // Machine basics that cannot be used take the given defaults: gauge 0 becomes 32, coursesPerCm
    // 5e-324 becomes 18 and width NaN becomes 120. Other non-number or infinite reals take their
    // field's default, and a NaN cost amount becomes 0.
    ASSERT_EQ(DecodeDesign(FileOf([&](DesignData &d) {
                               d.mainData.gauge = 0;
                               d.mainData.coursesPerCm = 5e-324;
                               d.mainData.width = nan;
                               d.metaData.testWeight = nan;
                               d.document.yarns[0].count = inf;
                               d.document.yarns[0].shadeB = nan;
                               d.simulation.cpc = -inf;
                               d.cost.itemAmounts[2] = nan;
                           }),
                           &mended, defaults),
              OpenStatus::Ok);
    EXPECT_EQ(mended.mainData.gauge, 32);
    EXPECT_EQ(mended.mainData.coursesPerCm, 18);
    EXPECT_EQ(mended.mainData.width, 120);
    EXPECT_EQ(mended.metaData.testWeight, MetaData {}.testWeight);
    EXPECT_EQ(mended.document.yarns[0].count, Yarn {}.count);
    EXPECT_EQ(mended.document.yarns[0].shadeB, Yarn {}.shadeB);
    EXPECT_EQ(mended.simulation.cpc, SimulationSettings {}.cpc);
    EXPECT_EQ(mended.cost.itemAmounts[2], 0);
    DesignData back;
    QString error;
    // The mended design must pass the JSON limits and give the same file after a JSON round trip.
    ASSERT_TRUE(ReadJson(DesignToJson(mended, 0), &back, &error)) << error.toStdString();
    EXPECT_EQ(EncodeDesign(back, 0), EncodeDesign(mended, 0));
}

TEST(DesignForms, SavingBringsTheStoredListsToTheCourseCount)
{
    DesignData d;
    d.Reset(MachineDefaults {});
    // Marks are kept for only 3 of 16 courses and the chart boxes are cleared while bar 1 still
    // repeats in the chart, a state the writer must bring back into line.
    d.treatment.courseMarks.resize(3);
    d.treatment.courseMarks[1][2] = true;
    d.document.bars[1].repeatInChart = true;
    d.chart.repeatChecks = {};
    const QByteArray file = EncodeDesign(d, 0);
    DesignData read;
    ASSERT_EQ(DecodeDesign(file, &read, MachineDefaults {}), OpenStatus::Ok);
    // The file stores marks for all 16 courses, keeping the one set on course 1, and bar 1's
    // repeat comes back from the bar.
    EXPECT_EQ(read.treatment.courseMarks.size(), 16u);
    EXPECT_TRUE(read.treatment.courseMarks[1][2]);
    EXPECT_TRUE(read.document.bars[1].repeatInChart);
    // Encoding what was read gives the same file, so the lists are brought to the course count
    // when writing.
    EXPECT_EQ(EncodeDesign(read, 0), file);
    // The JSON form stores the same.
    const QJsonObject root = QJsonDocument::fromJson(DesignToJson(d, 0)).object();
    // The JSON form pads the marks to 16 as well, and its repeatChecks[1] follows bar 1 even
    // though the boxes were cleared.
    EXPECT_EQ(root[QStringLiteral("treatment")].toObject()[QStringLiteral("courseMarks")].toArray().size(), 16);
    EXPECT_TRUE(root[QStringLiteral("chart")].toObject()[QStringLiteral("repeatChecks")].toArray()[1].toBool());
}

QString SourceFolder(const char *relative)
{
    // WARPCRAFT_SOURCE_DATA_DIR is a string literal joined with "/.." by the preprocessor, and
    // relative is resolved against that parent.
    return QDir(QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR "/..")).filePath(QString::fromLatin1(relative));
}

TEST(DesignForms, ShippedExamplesAreTheSameFileAfterAJsonRoundTrip)
{
    const QDir examples(SourceFolder("data/examples"));
    const QStringList files = examples.entryList({QStringLiteral("*.trc")}, QDir::Files, QDir::Name);
    // Exactly six example designs are expected, each with a JSON file of the same base name beside
    // it.
    ASSERT_EQ(files.size(), 6);
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QByteArray trc;
        ASSERT_TRUE(ReadWholeFile(examples.filePath(name), &trc));
        DesignData d;
        ASSERT_EQ(DecodeDesign(trc, &d, MachineDefaults {}), OpenStatus::Ok);
        DesignData back;
        uint8_t mode = 0;
        QString error;
        // The JSON reader reports the picture mode it read, and encoding with that mode must give
        // the shipped bytes exactly.
        ASSERT_TRUE(ReadJson(DesignToJson(d, 0), &back, &error, &mode)) << error.toStdString();
        EXPECT_EQ(EncodeDesign(back, mode), trc);
        // The shipped JSON form is the file it was converted into.
        QByteArray json;
        ASSERT_TRUE(ReadWholeFile(examples.filePath(QFileInfo(name).completeBaseName() + ".json"), &json));
        DesignData fromJson;
        ASSERT_TRUE(ReadJson(json, &fromJson, &error, &mode)) << error.toStdString();
        EXPECT_EQ(EncodeDesign(fromJson, mode), trc);
    }
}

// Loads a file from the hostile folder of the source tree; a read failure is recorded as a test
// failure and the bytes read so far are returned.
QByteArray Hostile(const char *name)
{
    QByteArray bytes;
    EXPECT_TRUE(ReadWholeFile(SourceFolder("tests/core/design/hostile/") + QString::fromLatin1(name), &bytes))
        << name;
    return bytes;
}

TEST(DesignForms, HostileFilesAreRefusedOrMended)
{
    // d is reused across the reads below.
    DesignData d;
    QString fault;
    // A picture whose width x height would overflow the size check: refused before anything is multiplied.
    EXPECT_EQ(DecodeDesign(Hostile("F1_picture_overflow.trc"), &d, MachineDefaults {}), OpenStatus::Damaged);
    // A needle count the JSON reader refuses is refused here too.
    EXPECT_EQ(DecodeDesign(Hostile("F5_needlecount.trc"), &d, MachineDefaults {}, &fault), OpenStatus::Damaged);
    // The fault text names the key that failed.
    EXPECT_TRUE(fault.contains(QStringLiteral("needleCount"))) << fault.toStdString();
    // A real that is not a number reads as its default, and the JSON written from it reads back.
    ASSERT_EQ(DecodeDesign(Hostile("F5_nan_real.trc"), &d, MachineDefaults {}), OpenStatus::Ok);
    EXPECT_EQ(d.metaData.testWeight, MetaData {}.testWeight);
    DesignData back;
    QString error;
    uint8_t mode = 0;
    ASSERT_TRUE(ReadJson(DesignToJson(d, 0), &back, &error, &mode)) << error.toStdString();
    EXPECT_EQ(EncodeDesign(back, mode), EncodeDesign(d, 0));

    const struct
    {
        const char *file;
        const char *path;
    } json[] = {
        {"F2_cpc_denormal.json", "mainData.coursesPerCm"},
        {"F6_logo_bad_bmp.json", "metaData.logo"},
        {"F7_lcm_out_of_bound.json", "document.bars: the threading repeats"},
    };
    // Each JSON file is refused with an error starting with the named path.
    for (const auto &c : json) {
        SCOPED_TRACE(c.file);
        EXPECT_FALSE(ReadJson(Hostile(c.file), &d, &error));
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.path))) << error.toStdString();
    }
}

TEST(DesignForms, PictureSizesAreCheckedWithoutOverflow)
{
    // Sizes must be positive; 20000 by 20000 fits and 40000 by 40000 does not. 2147483647 squared
    // is near 2^62 and 2^40 alone exceeds 32 bits, so these must be rejected without a product
    // that wraps.
    EXPECT_TRUE(PictureFitsDesignFile(1, 1));
    EXPECT_TRUE(PictureFitsDesignFile(20000, 20000));
    EXPECT_FALSE(PictureFitsDesignFile(0, 5));
    EXPECT_FALSE(PictureFitsDesignFile(5, -1));
    EXPECT_FALSE(PictureFitsDesignFile(2147483647, 2147483647));
    EXPECT_FALSE(PictureFitsDesignFile(int64_t(1) << 40, 1));
    EXPECT_FALSE(PictureFitsDesignFile(1, int64_t(1) << 40));
    EXPECT_FALSE(PictureFitsDesignFile(40000, 40000));
}

TEST(DesignForms, ChangesAreEditsOrWhatWouldBeStored)
{
    DesignData d;
    d.Reset(MachineDefaults {});
    DesignChanges changes;
    // MarkStored records the design as stored, and Pending compares a design with that record.
    changes.MarkStored(d);
    EXPECT_FALSE(changes.Pending(d));
    // What every simulation run or chart drawing works out again is no change.
    d.simulation.pw = 3.5;
    d.simulation.horizontalRepeats = 9;
    d.picture = QImage(4, 4, QImage::Format_BGR888);
    d.document.completeNeedles = 1;
    // pw, horizontalRepeats, the picture and completeNeedles are worked out again on each run or
    // drawing, so changing them leaves Pending false.
    EXPECT_FALSE(changes.Pending(d));
    // Anything stored is.
    for (const std::function<void(DesignData &)> &change :
         std::initializer_list<std::function<void(DesignData &)>> {
             [](DesignData &x) { x.document.bars[0].chain[3].to = 9; },
             [](DesignData &x) { x.treatment.method = 2; },
             [](DesignData &x) { x.simulation.zoom = 8; },
             [](DesignData &x) { x.metaData.remarks.push_back("new"); },
             [](DesignData &x) { x.document.bars[1].visibleInChart = false; },
         }) {
        // Each change is made on a copy, so each one starts from the stored state.
        DesignData changed = d;
        change(changed);
        EXPECT_TRUE(changes.Pending(changed));
    }
    // An edit counts even when it is taken back (undo).
    changes.MarkEdited();
    // After MarkEdited, Pending is true even for a design equal to the stored one, until
    // MarkStored is called again.
    EXPECT_TRUE(changes.Pending(d));
    changes.MarkStored(d);
    EXPECT_FALSE(changes.Pending(d));
}

} // namespace
} // namespace wc
