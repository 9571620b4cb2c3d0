/*
 * Checks the JSON form of a design against its binary encoding: a sample design is encoded,
 * decoded, written as JSON, read back and encoded again, and both the bytes and the JSON text must
 * match. Other tests read hand-written JSON. They show that absent keys take the values of a reset
 * design and that a bar's chain can come from lapping text. They also show that each refusal names
 * the key path and leaves the target design unchanged.
 */
#include "design/designjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace wc {
namespace {

// Sets a field in many sections (main data, bars, yarns with an image, treatment, guide bars,
// chart, simulation, cost, picture and preview), so a round trip that drops or alters any of them
// changes the encoded bytes.
DesignData Sample()
{
    DesignData d;
    d.Reset(MachineDefaults {});
    d.mainData.fabricCode = "Caf\xE9 01"; // Windows-1252 bytes
    d.document.bars[0].chain[0] = {-1, 3, 2};
    d.document.bars[1].threading = {{0, 3, true, true}, {1, 2, false, false}};
    d.document.bars[1].courseMarkB[5] = true;
    d.document.yarns.emplace_back();
    d.document.yarns[1].hasImage = 1;
    // The added yarn carries 600 bytes of image data, so the JSON has to hold binary content in
    // its text form without loss.
    d.document.yarns[1].image.assign(600, 9);
    d.document.yarns[1].materialText = "silk";
    d.document.yarnUses.push_back({1, 1, 2, 3, 6, 1.25, 2.5, 0.5, 1400});
    d.metaData.remarks = {"one\r\ntwo"};
    d.treatment.method = 2;
    d.treatment.FitTo(16);
    d.treatment.courseMarks[2][4] = true;
    d.guideBars.noTension[1] = true;
    d.guideBars.inOutDescription[0] = "full";
    d.chart.zoom = 2;
    d.chart.editorTexts[1].repeatText = "(10 12)*8";
    d.simulation.cpc = 18.75;
    d.cost.SetItemName(3, "Dyeing");
    d.cost.itemAmounts[3] = 0.1;
    d.picture = QImage(9, 5, QImage::Format_BGR888);
    d.picture.fill(QColor(10, 20, 30));
    // The preview is made from the picture, so both travel through the round trip as a consistent
    // pair.
    d.preview = MakePreview(d.picture);
    return d;
}

TEST(DesignJson, TrcToJsonToTrcIsByteIdentical)
{
    // Both modes are tried because the mode itself must survive the JSON trip; backMode starts at
    // 9, a value neither mode takes, so a read that never writes it fails the check.
    for (uint8_t mode : {uint8_t(0), uint8_t(2)}) {
        const QByteArray trc = EncodeDesign(Sample(), mode);
        DesignData opened;
        ASSERT_EQ(DecodeDesign(trc, &opened, MachineDefaults {}), OpenStatus::Ok);
        const QByteArray json = DesignToJson(opened, mode);
        DesignData back;
        uint8_t backMode = 9;
        QString error;
        // The error text is printed only when the read fails, to show which key was refused.
        ASSERT_TRUE(DesignFromJson(json, &back, &backMode, &error, MachineDefaults {})) << error.toStdString();
        EXPECT_EQ(backMode, mode);
        // Comparing with the first encoding rather than the sample shows that nothing was lost
        // between binary and JSON in either direction.
        EXPECT_EQ(EncodeDesign(back, backMode), trc);
        // And JSON written again is the same text.
        EXPECT_EQ(DesignToJson(back, backMode), json);
    }
}

TEST(DesignJson, TextsAreDecodedFromTheCodePage)
{
    // The output is parsed as plain JSON to inspect single keys, without going through
    // DesignFromJson.
    const QJsonObject root = QJsonDocument::fromJson(DesignToJson(Sample(), 0)).object();
    EXPECT_EQ(root[QStringLiteral("format")].toString(), QStringLiteral("warpcraft-design"));
    EXPECT_EQ(root[QStringLiteral("version")].toInt(), 1);
    // The fabric code was stored as single code-page bytes, but JSON must carry it as Unicode
    // text, so the byte E9 appears as é.
    EXPECT_EQ(root[QStringLiteral("mainData")].toObject()[QStringLiteral("fabricCode")].toString(),
              QStringLiteral("Café 01"));
}

TEST(DesignJson, MissingKeysTakeTheDefaultsOfANewDesign)
{
    // Only the bar count, the gauge and one bar's chain without exits are given; every other value
    // has to come from the reset with MachineDefaults.
    const QByteArray json = R"({"format": "warpcraft-design", "version": 1,
        "mainData": {"bars": 3, "gauge": 32},
        "document": {"bars": [{"chain": [{"from": 1, "to": 0}, {"from": 1, "to": 2}]}, {}, {}]}})";
    DesignData d;
    uint8_t mode = 0;
    QString error;
    ASSERT_TRUE(DesignFromJson(json, &d, &mode, &error, MachineDefaults {})) << error.toStdString();
    EXPECT_EQ(d.mainData.bars, 3);
    EXPECT_EQ(d.mainData.gauge, 32);
    EXPECT_EQ(d.mainData.courses, 2); // from the lapping of the first bar
    EXPECT_EQ(d.mainData.coursesPerCm, 20);
    ASSERT_EQ(d.document.BarCount(), 3);
    EXPECT_EQ(d.document.bars[0].chain, (std::vector<ChainLink> {{1, 0, 1}, {1, 2, 1}})); // exits derived
    // Bar 1 was given as an empty object, yet it gets a two-link chain, so an empty bar keeps the
    // default chain of a new design rather than becoming empty.
    EXPECT_EQ(d.document.bars[1].chain, (std::vector<ChainLink> {{2, 3, 2}, {1, 0, 1}}));
    EXPECT_EQ(d.document.yarns.size(), 1u);
    // Sections absent from the JSON stay equal to a default-constructed value, and the picture
    // stays null.
    EXPECT_EQ(d.simulation, SimulationSettings {});
    EXPECT_TRUE(d.picture.isNull());
}

TEST(DesignJson, RefusesUnknownKeysWrongTypesAndRangesNamingTheKey)
{
    // Each case pairs a JSON text with a fragment the error must contain; an empty fragment marks
    // the one case expected to succeed.
    const struct
    {
        const char *json;
        const char *message;
    } cases[] = {
        {R"({"format": "warpcraft-design", "version": 1, "colour": 3})", "colour: unknown key"},
        {R"({"format": "warpcraft-design", "version": 1, "mainData": {"bars": "two"}})",
         "mainData.bars: expected a whole number"},
        {R"({"format": "warpcraft-design", "version": 1, "mainData": {"bars": 9}})",
         "mainData.bars: 9 is out of range"},
        {R"({"format": "warpcraft-design", "version": 1, "document": {"bars": [{"chain": [{"from": 1.5}]}]}})",
         "document.bars[0].chain[0].from: expected a whole number"},
        {R"({"format": "warpcraft-design", "version": 1, "document": {"yarns": [{"spec": 4}]}})",
         "document.yarns[0].spec: expected a text"},
        {R"({"format": "warpcraft-design", "version": 1, "document": {"yarns": [{"image": "AAA"}]}})",
         "document.yarns[0].image"},
        {R"({"format": "warpcraft-design", "version": 1, "chart": {"zoom": 3}})",
         "chart.zoom: expected 1, 2, 4, 8 or 16"},
        {R"({"format": "warpcraft-design", "version": 1, "treatment": {"courseMarks": [[true]]}})",
         "treatment.courseMarks[0]: expected an array of 7"},
        {R"({"format": "warpcraft-design", "version": 2})", "version: this program reads version 1"},
        {R"({"format": "something-else", "version": 1})", "format: expected"},
        {R"([1, 2])", "expected an object"},
        {R"({"format": "warpcraft-design", "version": 1, "mainData": {"fabricCode": "한글"}})", ""},
        {R"({"format": "warpcraft-design", "version": 1,)", "not JSON"},
    };
    for (const auto &c : cases) {
        DesignData d;
        // gauge is set to 77 before each read, so the test can tell that a refused read leaves the
        // target as it was rather than half-filled or reset.
        d.mainData.gauge = 77;
        uint8_t mode = 0;
        QString error;
        const bool ok = DesignFromJson(QByteArray(c.json), &d, &mode, &error, MachineDefaults {});
        // An empty fragment marks the non-Latin fabric code case, which is accepted.
        if (*c.message == 0) {
            EXPECT_TRUE(ok) << c.json; // characters outside the code page become "?"
            // Two characters in gives two question marks out, so each character is replaced one
            // for one.
            EXPECT_EQ(d.mainData.fabricCode, "??");
            continue;
        }
        EXPECT_FALSE(ok) << c.json;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
        EXPECT_EQ(d.mainData.gauge, 77) << c.json; // untouched on failure
    }
}

} // namespace
} // namespace wc

namespace wc {
namespace {

// Shows that a bar may give its chain as lapping text, that an explicit chain wins when both are
// present, that the writer emits lapping text for the chain, and that malformed lapping names its
// key.
TEST(DesignJson, LappingTextInPlaceOfTheChain)
{
    const QByteArray json = R"({"format": "warpcraft-design", "version": 1,
        "document": {"bars": [{"lapping": "1-0/1-2//"},
                              {"lapping": "0-0/3-3//", "chain": [{"from": 2, "to": 2, "exit": 2}, {"from": 5, "to": 5, "exit": 5}]}]}})";
    DesignData d;
    uint8_t mode = 0;
    QString error;
    ASSERT_TRUE(DesignFromJson(json, &d, &mode, &error, MachineDefaults {})) << error.toStdString();
    EXPECT_EQ(d.mainData.courses, 2);
    // "1-0/1-2//" yields the same two links, exits included, as the chain given directly in the
    // defaults test.
    EXPECT_EQ(d.document.bars[0].chain, (std::vector<ChainLink> {{1, 0, 1}, {1, 2, 1}}));
    EXPECT_EQ(d.document.bars[1].chain, (std::vector<ChainLink> {{2, 2, 2}, {5, 5, 5}})); // the chain wins
    // Writing the design back renders bar 0's chain as the same lapping text it was read from.
    const QJsonObject bar0 = QJsonDocument::fromJson(DesignToJson(d, 0))
                                 .object()[QStringLiteral("document")]
                                 .toObject()[QStringLiteral("bars")]
                                 .toArray()[0]
                                 .toObject();
    EXPECT_EQ(bar0[QStringLiteral("lapping")].toString(), QStringLiteral("1-0/1-2//"));

    // The "x" is not a number, so parsing fails and the error path ends at the lapping key.
    const QByteArray bad = R"({"format": "warpcraft-design", "version": 1,
        "document": {"bars": [{"lapping": "1-0/1-x//"}]}})";
    EXPECT_FALSE(DesignFromJson(bad, &d, &mode, &error, MachineDefaults {}));
    EXPECT_TRUE(error.startsWith(QStringLiteral("document.bars[0].lapping: "))) << error.toStdString();
}

} // namespace
} // namespace wc
