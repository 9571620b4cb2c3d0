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

} // namespace wc
