/*
 * Tests the binary settings section of the simulation: its 81-byte version 6 layout, reading of
 * versions 0 to 5, cut-short and random input, and the zoom, pixel-size and repeat arithmetic.
 * Read resets any field the stored version does not hold to its default but keeps randomness.
 * After any read the version field is 6. Changed and OldSection build a fully non-default section
 * and its byte form for any version, which the layout and truncation tests compare against.
 */
#include "simulation/simulationsettings.h"

#include "document/texlayer.h"
#include "shell/binaryio.h"
#include "shell/random.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

// The zoom is stored as whole units plus tenths, so zoom 2 with tenths 5 reads back as 2.5.
TEST(SimulationSettings, SectionIs81BytesAndRoundTrips)
{
    SimulationSettings s;
    s.cpc = 18.5;
    s.zoom = 2;
    s.tenths = 5;
    s.effect = 2;
    s.randomness = 1;
    s.colourOnColour = 1;
    BinaryWriter out;
    ASSERT_TRUE(s.Write(out));
    EXPECT_EQ(out.Pos(), SimulationSettings::SectionSize);
    SimulationSettings read;
    BinaryReader in(out.Buffer());
    ASSERT_TRUE(read.Read(in));
    // Read must consume exactly the bytes Write produced, so whatever follows the section starts
    // where it should.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read, s);
    EXPECT_DOUBLE_EQ(read.Zoom(), 2.5);
}

TEST(SimulationSettings, OlderVersionsKeepDefaultsAndRandomness)
{
    // Each older layout is built by hand: version 1 adds the five doubles, two repeats, back view,
    // fuzz, background and zoom; colour-on-colour comes from version 5, tenths from 2, effect and
    // intensity from 3, invert and optimise from 4.
    for (int version = 0; version <= 5; ++version) {
        BinaryWriter out;
        out.I32(version);
        if (version >= 1) {
            for (double v : {15.0, 30.0, 50.0, 1.0, 2.0})
                out.F64(v);
            out.I32(2);
            out.I32(3);
            out.U8(1);
            if (version >= 5)
                out.U8(1);
            out.I32(7);
            out.I32(0x123456);
            out.I32(8);
        }
        if (version >= 2)
            out.I32(5);
        if (version >= 3) {
            out.I32(1);
            out.I32(9);
        }
        if (version >= 4) {
            out.U8(1);
            out.U8(0);
        }
        // Effect is set away from its default so the check below shows Read resetting it to 0 when
        // the section is too old to hold it, while randomness is kept.
        SimulationSettings s;
        s.randomness = 1;
        s.effect = 2;
        BinaryReader in(out.Buffer());
        ASSERT_TRUE(s.Read(in)) << version;
        EXPECT_TRUE(in.AtEnd()) << version;
        // Whatever version was stored, the object afterwards says 6, the version Write uses.
        EXPECT_EQ(s.version, 6);
        EXPECT_EQ(s.randomness, 1) << version; // kept: older sections do not store it
        EXPECT_EQ(s.cpc, version >= 1 ? 15.0 : 20.0);
        EXPECT_EQ(s.colourOnColour, version >= 5 ? 1 : 0);
        EXPECT_EQ(s.tenths, version >= 2 ? 5 : 0);
        EXPECT_EQ(s.effect, version >= 3 ? 1 : 0);
        EXPECT_EQ(s.intensity, version >= 3 ? 9 : 4);
        EXPECT_EQ(s.optimise, version >= 4 ? 0 : 1);
    }
}

TEST(SimulationSettings, TruncatedSectionFails)
{
    SimulationSettings s;
    BinaryWriter out;
    s.Write(out);
    // Cuts inside the version, inside the doubles and one byte short of the full 81 must each
    // fail.
    for (qsizetype cut : {2, 20, 80}) {
        BinaryReader in(out.Buffer().left(cut));
        EXPECT_FALSE(s.Read(in)) << cut;
    }
}

// Every field differs from its default, so a field written or read in the wrong slot shows up in
// the comparisons.
SimulationSettings Changed()
{
    SimulationSettings s;
    s.cpc = 18.5;
    s.wpi = 31.25;
    s.fabricWidth = 60;
    s.pw = 13.3;
    s.pc = 4.4;
    s.verticalRepeats = 3;
    s.horizontalRepeats = 5;
    s.backView = 1;
    s.colourOnColour = 1;
    s.fuzz = 17;
    s.background = 0x123456;
    s.zoom = 2;
    s.tenths = 5;
    s.effect = static_cast<int32_t>(SpandexEffect::Wave);
    s.intensity = 7;
    s.invert = 1;
    s.optimise = 0;
    s.randomness = 1;
    return s;
}

// The section as an older version stored it: fields present from `version` on.
QByteArray OldSection(int32_t version, const SimulationSettings &s)
{
    BinaryWriter out;
    out.I32(version);
    out.F64(s.cpc);
    out.F64(s.wpi);
    out.F64(s.fabricWidth);
    out.F64(s.pw);
    out.F64(s.pc);
    out.I32(s.verticalRepeats);
    out.I32(s.horizontalRepeats);
    out.U8(s.backView);
    // Colour-on-colour sits between back view and fuzz rather than at the end, so version 5
    // inserts a byte in the middle of the section.
    if (version >= 5)
        out.U8(s.colourOnColour);
    out.I32(s.fuzz);
    out.I32(s.background);
    out.I32(s.zoom);
    if (version >= 2)
        out.I32(s.tenths);
    if (version >= 3) {
        out.I32(s.effect);
        out.I32(s.intensity);
    }
    if (version >= 4) {
        out.U8(s.invert);
        out.U8(s.optimise);
    }
    if (version >= 6)
        out.U8(s.randomness);
    return out.Buffer();
}

TEST(SimulationSettings, WrittenLayoutIsTheStoredOrder)
{
    BinaryWriter out;
    ASSERT_TRUE(Changed().Write(out));
    const QByteArray bytes = out.Buffer();
    // 4 for the version, 40 for five doubles, 8 for two repeats, 2 for back view and
    // colour-on-colour, 24 for six ints and 3 for invert, optimise and randomness make 81.
    ASSERT_EQ(bytes.size(), 81);
    EXPECT_EQ(bytes, OldSection(6, Changed()));
    BinaryReader in(bytes);
    EXPECT_EQ(in.I32(), 6);
    EXPECT_EQ(in.F64(), 18.5);
    // Offset 52 skips the version, the five doubles and the two repeat counts.
    in.Seek(4 + 5 * 8 + 8); // back view, then colour-on-colour
    EXPECT_EQ(in.U8(), 1);
    EXPECT_EQ(in.U8(), 1);
    EXPECT_EQ(in.I32(), 17);
    EXPECT_EQ(in.I32(), 0x123456);
}

TEST(SimulationSettings, VersionBelowOneHoldsNothingElse)
{
    // A version of 0 or below, negative included, ends the section after its four bytes: the
    // following 777 is left unread, and every field returns to its default except randomness,
    // which Changed set to 1.
    for (int32_t version : {0, -3}) {
        BinaryWriter out;
        out.I32(version);
        out.I32(777); // belongs to the next section
        BinaryReader in(out.Buffer());
        SimulationSettings read = Changed();
        ASSERT_TRUE(read.Read(in));
        SimulationSettings expected;
        expected.randomness = 1;
        EXPECT_EQ(read, expected);
        EXPECT_EQ(in.Pos(), 4);
    }
}

TEST(SimulationSettings, TruncatedSectionFailsAndKeepsDefaultsFromTheBreak)
{
    // Each length from 0 to 80 bytes stops the read at a different field.
    const QByteArray full = OldSection(6, Changed());
    for (qsizetype n = 0; n < full.size(); ++n) {
        BinaryReader in(full.constData(), n);
        SimulationSettings read = Changed();
        EXPECT_FALSE(read.Read(in)) << n << " bytes";
        EXPECT_EQ(read.version, 6);
        // The cpc double occupies bytes 4 to 11, so a prefix of 12 or more bytes has already
        // stored 18.5 and a shorter one leaves the default 20.
        if (n < 12) {
            EXPECT_EQ(read.cpc, 20.0) << n << " bytes";
        } else {
            EXPECT_EQ(read.cpc, 18.5) << n << " bytes";
        }
        // Optimise is byte 79, the second-last, so every shorter prefix leaves its default 1 even
        // though Changed set 0.
        if (n < 80) {
            EXPECT_EQ(read.optimise, 1) << n << " bytes";
        }
    }
}

TEST(SimulationSettings, GarbageNeverCrashes)
{
    // The fixed seed makes the 200 buffers of 0 to 119 bytes the same on every run; only that Read
    // returns and leaves version 6 is checked, not whether it succeeded.
    Random random(4);
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(random.Below(120), '\0');
        for (char &c : bytes)
            c = static_cast<char>(random.Below(256));
        BinaryReader in(bytes);
        SimulationSettings read;
        read.Read(in);
        EXPECT_EQ(read.version, 6);
    }
}

TEST(SimulationSettings, ZoomPixelSizesAndRepeats)
{
    const struct
    {
        double typed;
        int32_t zoom, tenths;
    } cases[]
        = {{1.5, 1, 5}, {1.2, 1, 2}, {4, 4, 0}, {0, 1, 0}, {-3, 1, 0}, {0.5, 1, 0}, {250, 100, 0}, {16, 16, 0}};
    // Typed zooms split into whole units and tenths: 1.2 gives tenths 2, values below 1 become 1
    // and values above 100 become 100.
    for (const auto &c : cases) {
        SimulationSettings s;
        s.SetZoom(c.typed);
        EXPECT_EQ(s.zoom, c.zoom) << c.typed;
        EXPECT_EQ(s.tenths, c.tenths) << c.typed;
    }

    SimulationSettings s;
    MainData machine;
    machine.gauge = 28;
    machine.width = 105;
    s.fabricWidth = 54;
    s.ApplyMachine(machine);
    // Finished wales per inch are gauge times machine width over fabric width: 28 * 105 / 54,
    // about 54.44.
    EXPECT_DOUBLE_EQ(s.wpi, 28 * 105.0 / 54);
    s.SetZoom(1.5);
    s.UpdatePixelSizes();
    // Pixel width per wale is zoom times 104.14 over wales per inch; pixel height per course is
    // zoom times 41 over courses per centimetre, 1.5 * 41 / 20 = 3.075 with the default cpc.
    EXPECT_DOUBLE_EQ(s.pw, 1.5 * 104.14 / s.wpi);
    EXPECT_DOUBLE_EQ(s.pc, 1.5 * 41 / 20.0);
    s.UpdateRepeats(12, 16, 1000, 300);
    // Repeats are the view size over the repeat's size in pixels, plus one to cover a partly shown
    // tile.
    EXPECT_EQ(s.horizontalRepeats, static_cast<int32_t>(1000 / (12 * s.pw) + 1));
    EXPECT_EQ(s.verticalRepeats, static_cast<int32_t>(300 / (16 * s.pc) + 1));
    // Whole-pixel tiles: a one-wale repeat of 2.87 pixels is a tile of 2, and the picture still fills
    // the view.
    s.UpdateRepeats(1, 16, 1000, 300);
    // With a tile of 2 whole pixels the count is 1000 / 2 + 1.
    EXPECT_EQ(s.horizontalRepeats, 501);

    s.fabricWidth = 0.2; // below 1 counts as 1
    s.ApplyMachine(machine);
    // With the width taken as 1, wales per inch become 28 * 105 = 2940.
    EXPECT_DOUBLE_EQ(s.wpi, 28 * 105.0);
}

} // namespace
} // namespace wc
