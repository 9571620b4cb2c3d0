#pragma once

#include "document/tex.h"
#include "shell/machinedefaults.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wc {

class BinaryReader;
class BinaryWriter;

// The widest threading repeat the system handles, in needles.
inline constexpr int64_t kMaxCompleteNeedles = 10066325;

// Machine basics and project texts of the open design.
struct MainData
{
    static constexpr int32_t RecordVersion = 2;

    int32_t version = RecordVersion;
    std::string filePath;
    std::string text2;
    std::string fabricCode;
    std::string remarkHead;
    int32_t bars = 2;
    int32_t courses = 16;
    int32_t gauge = 28;
    double coursesPerCm = 20;
    double width = 105;

    void Reset(const MachineDefaults &defaults);

    friend bool operator==(const MainData &, const MainData &) = default;
};

enum class YarnMaterial : uint8_t { Polyester = 0, Nylon = 1, None = 2, Spandex = 3, Cotton = 4, Other = 5 };
enum class YarnProperty : uint8_t {
    SD = 0,
    FD = 1,
    CD = 2,
    SPK = 3,
    BRT = 4,
    PDD = 5,
    None = 6,
    SDY = 7,
    AMT = 8,
    Other = 9
};

// One yarn of a design, with its optional yarn image (100 rows of 3 x w bytes, blue-green-red).
struct Yarn
{
    static constexpr int TextSize = 256;
    static constexpr int ImageRows = 100;

    char spec[TextSize] = {};
    char code[TextSize] = {};
    char extraText1[TextSize] = {};
    char maker[TextSize] = {};
    char extraText2[TextSize] = {};
    int32_t reserved = 0;
    double extraValue = 0; // price per kilogram
    double count = 40.0; // denier
    int32_t filaments = 20;
    double designDiameter = 0;
    int16_t designDpi = 0;
    uint8_t designUnit = 0;
    uint8_t material = 0;
    uint8_t property = 0;
    std::string materialText;
    std::string propertyText;
    double extraWeight = 0.0;
    double shadeA = 0.3;
    double shadeB = 0.3;
    int32_t color = 0xFFFFFF; // 0x00BBGGRR
    uint8_t plainYarn = 0;
    uint8_t hasImage = 0;
    std::vector<uint8_t> image; // imageSize bytes

    int32_t ImageSize() const { return static_cast<int32_t>(image.size()); }
    // Width of the yarn image in pixels (imageSize / 300).
    int32_t ImageWidth() const { return ImageSize() / (3 * ImageRows); }

    void ClearTexts();
    friend bool operator==(const Yarn &, const Yarn &);
};

// Sets a fixed text field, cut at 255 bytes.
void SetYarnText(char (&field)[Yarn::TextSize], const std::string &text);
std::string YarnText(const char (&field)[Yarn::TextSize]);

// The yarn description shown in lists and sheets: its own text (field `spec`) when set, else built from material,
// count, filaments and property ("P/F 75/36 SD").
std::string YarnSpecText(const Yarn &yarn);

// One composition row: the use of one yarn on one bar.
struct YarnUse
{
    int32_t yarnIndex = 0;
    int32_t barIndex = 0;
    int32_t use = 0;
    int32_t beam = 0;
    int32_t total = 0;
    double metersPerYard = 0;
    double gramsPerYard = 0;
    double ratio = 0;
    int32_t mmRack = 0;

    friend bool operator==(const YarnUse &, const YarnUse &) = default;
};

// Least common multiple of the threading lengths of the seven bars (absent bars and values <= 0 count
// as 1). Returns nothing when the result does not fit into 32 bits.
std::optional<int32_t> CompleteNeedleCount(const std::array<int32_t, kMaxBars> &lengths);

// The design document: guide bars, yarns, composition rows and the state of the lapping chart.
class TexLayer
{
public:
    static constexpr int32_t SectionVersion = 2;

    TexLayer();

    void SetCourses(int32_t n);
    void AddBar();
    void RemoveBar(int32_t i);
    void SetBarVisible(int32_t i, bool v);
    void SetBarRepeat(int32_t i, bool v);
    int32_t BarCount() const { return static_cast<int32_t>(bars.size()); }
    int32_t FirstBarLinkCount() const;
    void SetCursor(int32_t x, int32_t y);

    // Machine-basics changes: bars are added and removed at the end; new bars get `courses` courses.
    void SetBarCount(int32_t n, int32_t courses);

    // The automatic complete-needle count of the current threading; nothing on overflow.
    std::optional<int32_t> AutomaticCompleteNeedles() const;
    // While completeNeedlesAuto is 1, sets completeNeedles from the threading. False when the count
    // would overflow (completeNeedles then stays as it was).
    bool UpdateCompleteNeedles();

    // Row operations through the chart selection.
    void RepeatRows(int32_t bar, int32_t times);
    void ShiftRows(int32_t amount, int32_t bar);
    void MirrorRows(int32_t bar);

    // The document section of the design file.
    bool WriteSection(BinaryWriter &out) const;
    bool ReadSection(BinaryReader &in, int32_t fileVersion);

    // Empties the yarn, yarn-use and bar lists.
    void ClearLists();

    int32_t cursorX = 0, cursorY = 0;
    int32_t selStartX = 0, selStartY = 0;
    int32_t selEndX = 0, selEndY = 0;
    int32_t pickMode = 1; // 0 rectangle selection, 1 cell of one bar, 2 cell in repeat view
    std::vector<Yarn> yarns;
    std::vector<YarnUse> yarnUses;
    std::vector<Tex> bars;
    bool halfStepPick = false;
    bool cursorShown = false;
    int32_t completeNeedles = 12;
    uint8_t completeNeedlesAuto = 1;

private:
    Tex *BarAt(int32_t i);
    bool SelectedRange(int32_t bar, int32_t *lo, int32_t *hi);
};

// Yarn entry of the design file and of yarn files.
bool WriteYarnEntry(BinaryWriter &out, const Yarn &yarn);
bool ReadYarnEntry(BinaryReader &in, Yarn &yarn);
bool WriteYarnUseEntry(BinaryWriter &out, const YarnUse &use);
bool ReadYarnUseEntry(BinaryReader &in, YarnUse &use);

} // namespace wc
