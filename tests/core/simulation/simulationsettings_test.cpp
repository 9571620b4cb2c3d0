#include "simulation/simulationsettings.h"

#include "shell/binaryio.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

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
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read, s);
    EXPECT_DOUBLE_EQ(read.Zoom(), 2.5);
}

TEST(SimulationSettings, OlderVersionsKeepDefaultsAndRandomness)
{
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
        SimulationSettings s;
        s.randomness = 1;
        s.effect = 2;
        BinaryReader in(out.Buffer());
        ASSERT_TRUE(s.Read(in)) << version;
        EXPECT_TRUE(in.AtEnd()) << version;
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
    for (qsizetype cut : {2, 20, 80}) {
        BinaryReader in(out.Buffer().left(cut));
        EXPECT_FALSE(s.Read(in)) << cut;
    }
}

} // namespace
} // namespace wc
