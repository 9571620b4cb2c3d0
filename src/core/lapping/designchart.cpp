/*
 * Stores the design-chart settings as a versioned section. Write always emits the newest layout.
 * Read accepts older versions by reading only the fields each version carried and replaces an
 * out-of-range background or zoom with its default. SyncChartChecks copies the bars' overlap and
 * repeat state into the boxes before writing, and ApplyChartRepeatChecks copies the repeat boxes
 * back onto the bars after reading. ChartBoxBar maps a box number to a bar index under either
 * numbering.
 */
#include "lapping/designchart.h"

#include "shell/binaryio.h"

namespace wc {

namespace {

constexpr int64_t kMaxEditorText = DesignChartData::MaxEditorTextBytes;

} // namespace

bool DesignChartData::IsValidZoom(int32_t zoom)
{
    return zoom == 1 || zoom == 2 || zoom == 4 || zoom == 8 || zoom == 16;
}

bool DesignChartData::Write(BinaryWriter &out) const
{
    // Write always produces the newest layout: all kMaxBars text triples and all kMaxBars boxes of
    // each kind, whatever the bar count.
    out.I32(SectionVersion);
    out.I32(backgroundIndex);
    out.U8(elModeFlag);
    for (const EditorTexts &texts : editorTexts) {
        out.TerminatedText(texts.repeatText);
        out.TerminatedText(texts.expandedText);
        out.TerminatedText(texts.totalText);
    }
    for (bool check : editorChecks)
        out.Flag(check);
    for (bool check : overlapChecks)
        out.Flag(check);
    for (bool check : repeatChecks)
        out.Flag(check);
    out.I32(zoom);
    return out.Ok();
}

bool DesignChartData::Read(BinaryReader &in)
{
    const int32_t v = in.I32();
    if (v > 0) {
        backgroundIndex = in.I32();
        if (backgroundIndex < 0 || backgroundIndex >= BackgroundCount)
            backgroundIndex = 0;
    }
    // The editor texts are always cleared. Fields the section's version lacks, such as the boxes
    // before version 3 or the flag before version 2, keep the values they had.
    editorTexts = {};
    if (v > 1) {
        elModeFlag = in.U8();
        // Versions below 7 carry 6 triples. Reading stops early once the reader fails, and each
        // text is bounded by MaxEditorTextBytes.
        const int triples = v >= 7 ? kMaxBars : 6;
        for (int i = 0; i < triples && in.Ok(); ++i) {
            editorTexts[i].repeatText = in.TerminatedText(kMaxEditorText);
            editorTexts[i].expandedText = in.TerminatedText(kMaxEditorText);
            editorTexts[i].totalText = in.TerminatedText(kMaxEditorText);
        }
    }
    // Versions up to 5 hold 5 boxes per kind, later ones kMaxBars. Version 6 therefore has 6
    // triples but kMaxBars boxes.
    const int slots = v > 5 ? kMaxBars : 5;
    if (v > 2) {
        editorChecks = {};
        for (int i = 0; i < slots; ++i)
            editorChecks[i] = in.Flag();
    }
    if (v > 3) {
        overlapChecks = {};
        repeatChecks = {};
        for (int i = 0; i < slots; ++i)
            overlapChecks[i] = in.Flag();
        for (int i = 0; i < slots; ++i)
            repeatChecks[i] = in.Flag();
    }
    if (v > 4) {
        zoom = in.I32();
        if (!IsValidZoom(zoom))
            zoom = DefaultZoom;
    }
    return in.Ok();
}

void ApplyChartRepeatChecks(const DesignChartData &chart, TexLayer &doc)
{
    // Only bars that exist and fit the box arrays are updated.
    for (int32_t i = 0; i < doc.BarCount() && i < kMaxBars; ++i)
        doc.bars[static_cast<size_t>(i)].repeatInChart = chart.repeatChecks[static_cast<size_t>(i)];
}

void SyncChartChecks(const TexLayer &doc, DesignChartData &chart)
{
    for (int32_t i = 0; i < kMaxBars; ++i) {
        const bool exists = i < doc.BarCount();
        const auto k = static_cast<size_t>(i);
        chart.overlapChecks[k] = exists && doc.bars[k].visibleInChart;
        chart.repeatChecks[k] = exists && doc.bars[k].repeatInChart;
    }
}

// A layer count above kMaxBars maps no box at all. With 3 bars, box 1 is bar 2 under guide-bar
// numbering and bar 0 otherwise.
int32_t ChartBoxBar(int32_t boxNumber, int32_t barCount, bool guideBarNumbering)
{
    if (boxNumber < 1 || boxNumber > barCount || barCount > kMaxBars)
        return -1;
    return guideBarNumbering ? barCount - boxNumber : boxNumber - 1;
}

} // namespace wc
