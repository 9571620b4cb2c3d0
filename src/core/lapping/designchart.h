#pragma once

#include "document/texlayer.h"

#include <array>
#include <cstdint>
#include <string>

namespace wc {

class BinaryReader;
class BinaryWriter;

// The texts of one page of the lapping editor kept with the design: the repeat-form text as typed,
// its expansion and the course total.
struct EditorTexts
{
    std::string repeatText;
    std::string expandedText;
    std::string totalText;

    friend bool operator==(const EditorTexts &, const EditorTexts &) = default;
};

// Settings of the design chart stored with the design.
struct DesignChartData
{
    static constexpr int32_t SectionVersion = 7;
    static constexpr int32_t DefaultZoom = 4;
    static constexpr int32_t BackgroundCount = 3; // Black, Gray, White
    // The longest editor text the section holds, in bytes.
    static constexpr int64_t MaxEditorTextBytes = 1 << 20;

    int32_t backgroundIndex = 0;
    uint8_t elModeFlag = 0;
    std::array<EditorTexts, kMaxBars> editorTexts;
    std::array<bool, kMaxBars> editorChecks {}; // the editor's hidden per-page boxes
    std::array<bool, kMaxBars> overlapChecks {}; // bar drawn on the chart
    std::array<bool, kMaxBars> repeatChecks {}; // bar repeated across the chart
    int32_t zoom = DefaultZoom; // 1, 2, 4, 8 or 16

    void Reset() { *this = DesignChartData {}; }
    static bool IsValidZoom(int32_t zoom);

    // The design-chart section. A zoom or background index outside its range falls back to the default.
    bool Write(BinaryWriter &out) const;
    bool Read(BinaryReader &in);

    friend bool operator==(const DesignChartData &, const DesignChartData &) = default;
};

// The repeat boxes of the chart section are the only stored record of which bars the chart repeats:
// reading a design gives each existing bar its repeatInChart from them. Whether a bar is shown is kept
// in the bar itself.
void ApplyChartRepeatChecks(const DesignChartData &chart, TexLayer &doc);
// The boxes as the bars set them, before the section is written: boxes of bars that do not exist are
// unchecked.
void SyncChartChecks(const TexLayer &doc, DesignChartData &chart);

// The bar a chart check box (numbered from 1) belongs to: box n is bar n - 1 when bars are numbered as
// layers, bar (bar count - n) when they are numbered as guide bars ("GB 1" is the last bar). -1 when
// that bar does not exist.
int32_t ChartBoxBar(int32_t boxNumber, int32_t barCount, bool guideBarNumbering);

} // namespace wc
