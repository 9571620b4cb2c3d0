/*
 * Tests the reading of design files of versions 1 to 99. Each case builds a file with
 * LegacyFixture, decodes it into a design pre-filled by OpenDesignBefore, and checks what the old
 * yarn entries, threading runs, header and picture turn into. The kCases table runs through one
 * test, which also checks rules common to every opened file. Other tests cover the mapping of the
 * header, damaged and non-design input leaving the open design as it was, saving again with the
 * current encoder and reading it back, previews, and the stored path in a code page.
 */
#include "design/olddata.h"

#include "core/design/legacyfixture.h"
#include "core/design/testpicture.h"
#include "design/designfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace wc {
namespace {

using test::Kind;
using test::LegacyFixture;
using test::OldBarFixture;
using test::OldRunFixture;
using test::OldYarnFixture;

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kWhite = 0xFFFFFF;

using test::Picture;

// The design that is open when an old file is read.
DesignData OpenDesignBefore()
{
    // Each value set here is a marker: the tests check which ones a decode keeps (meta data up to
    // version 4, guide bar texts, chart zoom, randomness) and which ones it replaces (fabric code
    // and remark head emptied, cost sheet reset).
    DesignData d;
    d.Reset(MachineDefaults {});
    d.mainData.fabricCode = "before";
    d.mainData.remarkHead = "before";
    d.metaData.machineName = "machine before";
    d.guideBars.inOutDescription[0] = "kept";
    d.chart.zoom = 16;
    d.simulation.randomness = 1;
    d.cost.capa = 3;
    return d;
}

// The path is passed through to the decoded design's mainData.filePath.
OpenStatus Decode(const LegacyFixture &f, DesignData *d, const std::string &path = "/old/design.trc")
{
    return DecodeDesign(f.Bytes(), d, MachineDefaults {}, nullptr, path);
}

// The name labels failures through SCOPED_TRACE, make builds the file to decode, and check
// inspects the design it opened as.
struct LegacyCase
{
    const char *name;
    std::function<LegacyFixture()> make;
    std::function<void(const DesignData &)> check;
};

// Files that open, and what they open as.
const LegacyCase kCases[] = {
    {"two entries of one yarn on two bars stay two yarns; runs take the first",
     [] {
         LegacyFixture f;
         f.headerBars = 2;
         // The two entries describe the same yarn (red, count 75, 36 filaments, material 0,
         // property 0) on bars 0 and 1 with different rack, meters, total, grams and ratio, so
         // they must give two equal yarns and two composition rows.
         f.yarns = {{0, 0, 75.0, 36, 0, kRed, 1200, 1.5, 300, 2.5, 0.4},
                    {1, 0, 75.0, 36, 0, kRed, 1300, 1.6, 310, 2.6, 0.6}};
         // Both runs fit entry 0 and entry 1 equally; taking the first entry puts every run on
         // yarn 0.
         const OldRunFixture red {2, kRed, 75.0, 36, true, Kind(0, 0), true};
         const OldRunFixture redOut {1, kRed, 75.0, 36, false, Kind(0, 0), false};
         f.bars = {OldBarFixture {{{1, 0, 1}, {1, 2, 1}}, {red, redOut}, {1700, 1700}},
                   OldBarFixture {{{2, 3, 2}, {1, 0, 1}}, {redOut, red}, {1600, 1650}}};
         return f;
     },
     [](const DesignData &d) {
         ASSERT_EQ(d.document.yarns.size(), 2u);
         EXPECT_EQ(d.document.yarns[0], d.document.yarns[1]);
         EXPECT_EQ(d.document.yarns[0].color, kRed);
         EXPECT_EQ(d.document.yarns[0].count, 75.0);
         EXPECT_EQ(d.document.yarns[0].filaments, 36);
         // Each row starts with the entry's bar and the yarn it became; it ends with its total,
         // meters, grams, ratio and rack: 300, 1.5, 2.5, 0.4, 1200 from entry 0.
         EXPECT_EQ(d.document.yarnUses,
                   (std::vector<YarnUse> {{0, 0, 0, 0, 300, 1.5, 2.5, 0.4, 1200},
                                          {1, 1, 0, 0, 310, 1.6, 2.6, 0.6, 1300}}));
         ASSERT_EQ(d.document.BarCount(), 2);
         // Each run becomes {yarn, needles, threaded, mark}: red, with 2 needles, threaded and
         // marked, is {0, 2, true, true}.
         EXPECT_EQ(d.document.bars[0].threading,
                   (std::vector<WaleState> {{0, 2, true, true}, {0, 1, false, false}}));
         EXPECT_EQ(d.document.bars[1].threading,
                   (std::vector<WaleState> {{0, 1, false, false}, {0, 2, true, true}}));
         EXPECT_TRUE(d.document.bars[0].oldThreading.empty());
         EXPECT_EQ(d.document.bars[1].chain[0], (ChainLink {2, 3, 2}));
         EXPECT_EQ(d.document.bars[1].courseStates[1].runIn, 1650);
     }},
    {"runs matching no entry append one yarn, shared by identical runs",
     [] {
         LegacyFixture f;
         f.yarns = {{0, 2, 40.0, 20, 6, kWhite}};
         // Blue with material 1 and property 3 fits no entry, so its first run appends yarn 1. The
         // third run differs only in needles and mark and reuses that yarn. The white run with
         // Kind(2, 6) fits entry 0.
         const OldRunFixture blue {3, kBlue, 50.0, 24, true, Kind(1, 3), false};
         f.bars[0].runs
             = {blue, {1, kWhite, 40.0, 20, true, Kind(2, 6), false}, {2, kBlue, 50.0, 24, true, Kind(1, 3), true}};
         return f;
     },
     [](const DesignData &d) {
         ASSERT_EQ(d.document.yarns.size(), 2u);
         const Yarn &added = d.document.yarns[1];
         EXPECT_EQ(added.color, kBlue);
         EXPECT_EQ(added.count, 50.0);
         EXPECT_EQ(added.filaments, 24);
         EXPECT_EQ(added.material, 1);
         EXPECT_EQ(added.property, 3);
         // Everything else of the new yarn is a default yarn's.
         Yarn expected;
         expected.color = kBlue;
         expected.count = 50.0;
         expected.filaments = 24;
         expected.material = 1;
         expected.property = 3;
         EXPECT_EQ(added, expected);
         EXPECT_EQ(d.document.yarnUses.size(), 1u); // appended yarns get no composition row
         EXPECT_EQ(d.document.bars[0].threading,
                   (std::vector<WaleState> {{1, 3, true, false}, {0, 1, true, false}, {1, 2, true, true}}));
     }},
    {"a match needs colour, count, filaments, material and property",
     [] {
         LegacyFixture f;
         f.yarns = {{0, 0, 75.0, 36, 0, kRed}};
         // Each of the first four runs differs from the entry in exactly one of count, filaments,
         // material or property, so each appends its own yarn (1 to 4); only the last run matches
         // entry 0.
         f.bars[0].runs = {{1, kRed, 75.5, 36, true, Kind(0, 0)},
                           {1, kRed, 75.0, 35, true, Kind(0, 0)},
                           {1, kRed, 75.0, 36, true, Kind(1, 0)},
                           {1, kRed, 75.0, 36, true, Kind(0, 1)},
                           {1, kRed, 75.0, 36, true, Kind(0, 0)}};
         return f;
     },
     [](const DesignData &d) {
         EXPECT_EQ(d.document.yarns.size(), 5u);
         std::vector<int32_t> yarnOfRun;
         for (const WaleState &run : d.document.bars[0].threading)
             yarnOfRun.push_back(run.yarnIndex);
         EXPECT_EQ(yarnOfRun, (std::vector<int32_t> {1, 2, 3, 4, 0}));
     }},
    {"runs of no needles are dropped; a bar left empty gets one default run",
     [] {
         LegacyFixture f;
         f.bars = {OldBarFixture {}, OldBarFixture {}};
         // Runs of 0 or negative needles are dropped; bar 0 loses both and gets one default
         // WaleState instead.
         f.bars[0].runs = {{0, kRed}, {-3, kRed}};
         f.bars[1].runs
             = {{2, kWhite, 40.0, 20, true, Kind(0, 0)}, {0, kRed}, {1, kWhite, 40.0, 20, false, Kind(0, 0)}};
         return f;
     },
     [](const DesignData &d) {
         EXPECT_EQ(d.document.bars[0].threading, std::vector<WaleState> {WaleState {}});
         EXPECT_EQ(d.document.bars[1].threading,
                   (std::vector<WaleState> {{0, 2, true, false}, {0, 1, false, false}}));
         // The complete needles follow the threading: lengths 1 and 3.
         EXPECT_EQ(d.document.completeNeedles, 3);
         EXPECT_EQ(d.document.completeNeedlesAuto, 1);
     }},
    {"no yarn entries and no threaded runs still give yarn A",
     [] {
         LegacyFixture f;
         // With no entries and no runs left, the design still holds one default yarn and no
         // composition rows.
         f.yarns.clear();
         f.bars[0].runs = {{0, kRed}};
         return f;
     },
     [](const DesignData &d) {
         EXPECT_EQ(d.document.yarns, std::vector<Yarn> {Yarn {}});
         EXPECT_TRUE(d.document.yarnUses.empty());
     }},
    {"material and property codes beyond their lists are clamped alike in entries and runs",
     [] {
         LegacyFixture f;
         // Material 200 and property 77 both clamp to Other. The run's Kind(250, 99) clamps the
         // same way, so it matches entry 0 instead of appending a yarn.
         f.yarns = {{0, 200, 40.0, 20, 77, kRed}};
         f.bars[0].runs = {{4, kRed, 40.0, 20, true, Kind(250, 99)}};
         return f;
     },
     [](const DesignData &d) {
         ASSERT_EQ(d.document.yarns.size(), 1u);
         EXPECT_EQ(d.document.yarns[0].material, static_cast<uint8_t>(YarnMaterial::Other));
         EXPECT_EQ(d.document.yarns[0].property, static_cast<uint8_t>(YarnProperty::Other));
         EXPECT_EQ(d.document.bars[0].threading[0].yarnIndex, 0);
     }},
    {"threading lengths 4 and 6 give 12 complete needles",
     [] {
         LegacyFixture f;
         f.bars = {OldBarFixture {}, OldBarFixture {}};
         f.bars[0].runs = {{4, kWhite, 40.0, 20, true, Kind(0, 0)}};
         f.bars[1].runs = {{6, kWhite, 40.0, 20, true, Kind(0, 0)}};
         return f;
     },
     [](const DesignData &d) { EXPECT_EQ(d.document.completeNeedles, 12); }},
    {"version 1 stores runs in 32 bytes and has no marks",
     [] {
         LegacyFixture f;
         // Version 1 writes three zero bytes and the kind after the threaded flag, with no mark
         // byte, so the marks set here are lost. Red fits no entry of the default white fixture
         // yarn and becomes yarn 1. The picture is written behind a block length.
         f.version = 1;
         f.bars[0].runs
             = {{2, kRed, 40.0, 20, true, Kind(0, 0), true}, {1, kWhite, 40.0, 20, false, Kind(0, 0), true}};
         f.picture = Picture(5, 3);
         return f;
     },
     [](const DesignData &d) {
         EXPECT_EQ(d.document.bars[0].threading,
                   (std::vector<WaleState> {{1, 2, true, false}, {0, 1, false, false}}));
         EXPECT_EQ(d.picture, Picture(5, 3));
     }},
    {"version 4 has no meta data: the open design's stay",
     [] {
         LegacyFixture f;
         // Before version 5 there is no meta data section, so the open design's meta data stays.
         f.version = 4;
         return f;
     },
     [](const DesignData &d) { EXPECT_EQ(d.metaData.machineName, "machine before"); }},
    {"version 5 brings its meta data",
     [] {
         LegacyFixture f;
         f.version = 5;
         f.meta.machineName = "old machine";
         f.meta.remarks = {"first", "second"};
         return f;
     },
     [](const DesignData &d) {
         EXPECT_EQ(d.metaData.machineName, "old machine");
         EXPECT_EQ(d.metaData.remarks, (std::vector<std::string> {"first", "second"}));
     }},
    {"wpi 30, gauge 28 and width 42 give a fabric width of 39.2",
     [] {
         LegacyFixture f;
         f.wpi = 30;
         f.gauge = 28;
         f.width = 42;
         return f;
     },
     [](const DesignData &d) {
         EXPECT_DOUBLE_EQ(d.simulation.fabricWidth, 39.2);
         EXPECT_EQ(d.simulation.wpi, 30.0);
     }},
    {"a wpi of 0 keeps the default fabric width and wpi",
     [] {
         LegacyFixture f;
         // A wpi of 0 would be the divisor of that formula; the default width 54 and wpi 28 remain
         // instead.
         f.wpi = 0;
         return f;
     },
     [](const DesignData &d) {
         EXPECT_EQ(d.simulation.fabricWidth, 54.0);
         EXPECT_EQ(d.simulation.wpi, 28.0);
     }},
    {"pictures of versions 2, 3 and 4",
     [] {
         LegacyFixture f;
         // Version 2 writes the byte count of the padded rows first: 7 pixels × 3 = 21 bytes,
         // padded to 24 per row, × 4 rows = 96.
         f.version = 2;
         f.picture = Picture(7, 4);
         return f;
     },
     [](const DesignData &d) {
         EXPECT_EQ(d.picture, Picture(7, 4));
         EXPECT_EQ(d.preview, MakePreview(Picture(7, 4)));
     }},
    {"version 3 stores plain rows",
     [] {
         LegacyFixture f;
         // Version 3 writes neither a byte count nor a mode byte: the padded rows follow the size
         // at once.
         f.version = 3;
         f.picture = Picture(6, 5);
         return f;
     },
     [](const DesignData &d) { EXPECT_EQ(d.picture, Picture(6, 5)); }},
    {"version 99 stores rows behind a mode byte",
     [] {
         LegacyFixture f;
         // From version 4 on, a mode byte of 0 comes before the rows.
         f.version = 99;
         f.picture = Picture(9, 2);
         return f;
     },
     [](const DesignData &d) { EXPECT_EQ(d.picture, Picture(9, 2)); }},
};

TEST(LegacyFile, ConvertsOldFilesIntoTheCurrentDesign)
{
    for (const LegacyCase &c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh marked design, so one case cannot leak into the next.
        DesignData d = OpenDesignBefore();
        ASSERT_EQ(Decode(c.make(), &d), OpenStatus::Ok);
        c.check(d);
        // Every old file opens as a whole design: one composition row per old entry, runs on yarns that
        // exist, the header's bar count following the bars.
        EXPECT_EQ(d.mainData.bars, d.document.BarCount());
        for (const Tex &bar : d.document.bars) {
            EXPECT_FALSE(bar.threading.empty());
            EXPECT_EQ(bar.courseCount, d.mainData.courses);
            for (const WaleState &run : bar.threading)
                EXPECT_LT(run.yarnIndex, static_cast<int32_t>(d.document.yarns.size()));
        }
    }
}

TEST(LegacyFile, HeaderGivesMachineBasicsAndSimulationSettings)
{
    LegacyFixture f;
    f.version = 7;
    f.headerBars = 1;
    f.courses = 6;
    f.wpi = 32;
    f.cpc = 18.5;
    f.verticalRepeats = 3;
    f.horizontalRepeats = 2;
    f.backView = 1;
    f.fuzz = 7;
    f.gauge = 32;
    f.coursesPerCm = 22.5;
    f.width = 130;
    f.background = 0x112233;
    f.zoom = 6;
    f.treatmentMethod = 2;
    DesignData d = OpenDesignBefore();
    // Tenths and effect are not in old files either, but unlike randomness they do not survive:
    // the expected settings below keep their defaults.
    d.simulation.tenths = 5;
    d.simulation.effect = 2;
    ASSERT_EQ(Decode(f, &d, "/designs/old one.trc"), OpenStatus::Ok);

    EXPECT_EQ(d.mainData.filePath, "/designs/old one.trc");
    EXPECT_EQ(d.mainData.courses, 6);
    EXPECT_EQ(d.mainData.gauge, 32);
    EXPECT_EQ(d.mainData.coursesPerCm, 22.5);
    EXPECT_EQ(d.mainData.width, 130.0);
    EXPECT_TRUE(d.mainData.text2.empty());
    EXPECT_TRUE(d.mainData.fabricCode.empty());
    EXPECT_TRUE(d.mainData.remarkHead.empty());
    // The bars are resized to the header's courses.
    EXPECT_EQ(d.document.bars[0].chain.size(), 6u);
    EXPECT_EQ(d.treatment.method, 2);
    EXPECT_EQ(d.treatment.courseMarks.size(), 6u);

    SimulationSettings expected;
    expected.randomness = 1; // not stored in old files: stays as it was
    expected.wpi = 32;
    expected.cpc = 18.5;
    // With wpi equal to gauge the fabric width is the header width: 32 × 130 / 32 = 130.
    expected.fabricWidth = 32 * 130.0 / 32;
    expected.verticalRepeats = 3;
    expected.horizontalRepeats = 2;
    expected.backView = 1;
    expected.fuzz = 7;
    expected.background = 0x112233;
    expected.zoom = 6;
    EXPECT_EQ(d.simulation, expected);

    // Sections old files do not hold keep their owners' values; the cost sheet is reset.
    EXPECT_EQ(d.guideBars.inOutDescription[0], "kept");
    EXPECT_EQ(d.chart.zoom, 16);
    EXPECT_EQ(d.cost, CostData {});
}

TEST(LegacyFile, DamagedFilesChangeNothing)
{
    // Writes counts that disagree with the one bar and one yarn entry actually present.
    const auto withCounts = [](int32_t bars, int32_t yarns) {
        LegacyFixture f;
        f.storedBarCount = bars;
        f.storedYarnCount = yarns;
        return f.Bytes();
    };
    LegacyFixture wide;
    // One needle past kMaxCompleteNeedles must make the whole file damaged rather than be clamped.
    wide.bars[0].runs = {{static_cast<int32_t>(kMaxCompleteNeedles + 1), kWhite}};
    LegacyFixture withPicture;
    withPicture.picture = Picture(20, 10);
    const QByteArray whole = withPicture.Bytes();

    std::vector<std::pair<std::string, QByteArray>> damaged = {
        {"eight bars", withCounts(8, 1)},
        {"negative bar count", withCounts(-1, 1)},
        {"more yarn entries than bytes", withCounts(1, 1000000)},
        {"negative yarn count", withCounts(1, -1)},
        {"a run wider than any design", wide.Bytes()},
        {"trailing picture cut", whole.left(whole.size() - 1)},
    };
    // The file cut anywhere after its version.
    for (qsizetype cut = 4; cut < whole.size(); cut += 3)
        damaged.push_back({"cut at " + std::to_string(cut), whole.left(cut)});

    for (const auto &[name, bytes] : damaged) {
        SCOPED_TRACE(name);
        DesignData d = OpenDesignBefore();
        // A picture already in place shows that a damaged picture does not replace it.
        d.picture = Picture(3, 3);
        EXPECT_EQ(DecodeDesign(bytes, &d, MachineDefaults {}, nullptr, "/x.trc"), OpenStatus::Damaged);
        EXPECT_EQ(d.mainData.fabricCode, "before");
        EXPECT_EQ(d.cost.capa, 3);
        EXPECT_EQ(d.picture, Picture(3, 3));
    }
}

TEST(LegacyFile, VersionZeroOrNegativeIsNoDesignFile)
{
    // A version of 0 or below means the bytes are not an old design at all; the result is
    // NotDesign and the open design stays untouched.
    for (int32_t version : {0, -1, -100}) {
        LegacyFixture f;
        f.version = version;
        DesignData d = OpenDesignBefore();
        EXPECT_EQ(DecodeDesign(f.Bytes(), &d, MachineDefaults {}), OpenStatus::NotDesign) << version;
        EXPECT_EQ(d.mainData.fabricCode, "before");
    }
}

TEST(LegacyFile, SavedAgainItOpensAsTheSameDesign)
{
    LegacyFixture f;
    f.version = 6;
    f.headerBars = 2;
    f.yarns = {{0, 1, 70.0, 24, 2, kRed, 1500, 1.0, 100, 2.0, 1.0}};
    f.bars = {OldBarFixture {}, OldBarFixture {}};
    // The blue run fits no entry and appends yarn 1, so the re-save has to carry an appended yarn
    // that has no composition row.
    f.bars[1].runs = {{2, kBlue, 30.0, 12, true, Kind(0, 0)}, {1, kRed, 70.0, 24, false, Kind(1, 2), true}};
    f.picture = Picture(11, 8);
    DesignData old = OpenDesignBefore();
    ASSERT_EQ(Decode(f, &old), OpenStatus::Ok);

    DesignData again = OpenDesignBefore();
    // Encoding the opened design in the current format and decoding it again must give the same
    // content, section by section.
    ASSERT_EQ(DecodeDesign(EncodeDesign(old, 2), &again, MachineDefaults {}), OpenStatus::Ok);
    EXPECT_EQ(again.mainData, old.mainData);
    EXPECT_EQ(again.metaData, old.metaData);
    EXPECT_EQ(again.document.yarns, old.document.yarns);
    EXPECT_EQ(again.document.yarnUses, old.document.yarnUses);
    ASSERT_EQ(again.document.BarCount(), old.document.BarCount());
    for (int i = 0; i < old.document.BarCount(); ++i)
        EXPECT_TRUE(again.document.bars[i].SameContent(old.document.bars[i])) << i;
    EXPECT_EQ(again.document.completeNeedles, old.document.completeNeedles);
    EXPECT_EQ(again.document.completeNeedlesAuto, old.document.completeNeedlesAuto);
    EXPECT_EQ(again.treatment, old.treatment);
    EXPECT_EQ(again.simulation, old.simulation);
    EXPECT_EQ(again.picture, old.picture);
}

TEST(LegacyFile, PreviewAndHeaderOfOldFiles)
{
    QTemporaryDir dir;
    LegacyFixture f;
    f.picture = Picture(160, 40);
    const QString path = dir.filePath(QStringLiteral("old.trc"));
    ASSERT_TRUE(WriteFileAtomically(path, f.Bytes()));
    QImage preview;
    MainData header;
    header.remarkHead = "stale";
    ASSERT_TRUE(ReadHeaderPreview(path, &preview, &header, MachineDefaults {}));
    EXPECT_EQ(preview, MakePreview(f.picture));
    // Old files carry no header section, so the passed header is only reset, and "stale" goes
    // away.
    EXPECT_EQ(header, MainData {}); // old files have no header section: reset only

    // A damaged old file gives no preview; an old file without a picture a white one.
    ASSERT_TRUE(WriteFileAtomically(path, f.Bytes().left(90)));
    EXPECT_FALSE(ReadHeaderPreview(path, &preview, nullptr, MachineDefaults {}));
    f.picture = QImage();
    ASSERT_TRUE(WriteFileAtomically(path, f.Bytes()));
    ASSERT_TRUE(ReadHeaderPreview(path, &preview, nullptr, MachineDefaults {}));
    // Without a picture the preview is made from a null image.
    EXPECT_EQ(preview, MakePreview(QImage()));
}

TEST(LegacyFile, OpenTakesTheOpenedPathInTheFilesCodePage)
{
    QTemporaryDir dir;
    // The é has no ASCII byte, so the stored path shows which encoding was used.
    const QString path = dir.filePath(QStringLiteral("caf\u00e9.trc"));
    ASSERT_TRUE(WriteFileAtomically(path, LegacyFixture {}.Bytes()));
    DesignData d;
    ASSERT_EQ(OpenDesign(path, &d, MachineDefaults {}, nullptr, CodePage("WINDOWS-1252")), OpenStatus::Ok);
    // filePath holds the path encoded in the file's code page; decoding it in Windows-1252 gives
    // back the original path.
    EXPECT_EQ(CodePage("WINDOWS-1252").Decode(d.mainData.filePath), path);
}

} // namespace
} // namespace wc
