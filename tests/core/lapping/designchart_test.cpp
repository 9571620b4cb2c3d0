/*
 * Checks that the design-chart section reads back exactly what Write stores, and that hand-built
 * sections of versions 1 to 7 read correctly. It also checks that an out-of-range zoom or
 * background index falls back to a default.
 */
#include "lapping/designchart.h"

#include "shell/binaryio.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

TEST(DesignChartData, SectionRoundTrips)
{
    DesignChartData d;
    d.backgroundIndex = 2;
    d.elModeFlag = 1;
    d.editorTexts[0] = {"(10 12)*4", "10 12 10 12 10 12 10 12", "8"};
    d.editorTexts[6].totalText = "2";
    d.editorChecks[3] = true;
    d.overlapChecks = {true, true, false, false, false, false, true};
    d.repeatChecks[1] = true;
    d.zoom = 16;
    BinaryWriter out;
    ASSERT_TRUE(d.Write(out));
    DesignChartData read;
    BinaryReader in(out.Buffer());
    ASSERT_TRUE(read.Read(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read, d);
}

// Builds a section in the byte layout of the given version. It writes the version and the
// background, then a flag byte followed by 6 triples of texts (7 triples from version 7). Next
// come one check byte per slot from version 3 and two per slot from version 4, then the zoom from
// version 5. The texts are numbered in order, so triple 6 starts with text "18".
QByteArray OldSection(int version, int zoom, int background)
{
    BinaryWriter out;
    out.I32(version);
    out.I32(background);
    if (version > 1) {
        out.U8(1);
        const int triples = version >= 7 ? 7 : 6;
        for (int i = 0; i < triples * 3; ++i)
            out.TerminatedText(std::to_string(i));
    }
    // There are 7 slots from version 6 and 5 before it, which is why overlapChecks[6] is only set
    // from version 6.
    const int slots = version > 5 ? 7 : 5;
    if (version > 2)
        for (int i = 0; i < slots; ++i)
            out.U8(1);
    if (version > 3)
        for (int i = 0; i < 2 * slots; ++i)
            out.U8(1);
    if (version > 4)
        out.I32(zoom);
    return out.TakeBuffer();
}

TEST(DesignChartData, ReadsEveryOlderVersion)
{
    for (int version = 1; version <= 7; ++version) {
        const QByteArray bytes = OldSection(version, 8, 1);
        BinaryReader in(bytes);
        DesignChartData d;
        // These values are seeded so the test shows what Read overwrites: the zoom survives an
        // older section, but the text is cleared even when the section holds no texts.
        d.zoom = 2;
        d.editorTexts[6].repeatText = "stale";
        ASSERT_TRUE(d.Read(in)) << version;
        EXPECT_TRUE(in.AtEnd()) << version;
        EXPECT_EQ(d.backgroundIndex, 1);
        EXPECT_EQ(d.zoom, version > 4 ? 8 : 2) << version; // older sections keep the zoom in effect
        EXPECT_EQ(d.editorTexts[6].repeatText, version >= 7 ? "18" : "") << version;
        EXPECT_EQ(d.editorTexts[5].totalText, version > 1 ? "17" : "") << version;
        EXPECT_EQ(d.overlapChecks[6], version > 5) << version;
        EXPECT_EQ(d.overlapChecks[4], version > 3) << version;
    }
}

TEST(DesignChartData, OutOfRangeZoomAndBackgroundFallBack)
{
    // Each of these zooms is rejected and reads as 4, and background 9 reads as 0.
    for (int zoom : {0, 3, -4, 32}) {
        const QByteArray bytes = OldSection(7, zoom, 9);
        BinaryReader in(bytes);
        DesignChartData d;
        ASSERT_TRUE(d.Read(in));
        EXPECT_EQ(d.zoom, 4) << zoom;
        EXPECT_EQ(d.backgroundIndex, 0);
    }
}

} // namespace
} // namespace wc
