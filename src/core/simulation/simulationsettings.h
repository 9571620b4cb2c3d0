#pragma once

#include "shell/valuerange.h"

#include <cstdint>

namespace wc {

class BinaryReader;
class BinaryWriter;
struct MainData;

// The settings a design may store, as the simulation windows apply them when they are typed.
namespace SimulationLimits {
inline constexpr RealRange cpc {1, 100};
inline constexpr RealRange fabricWidth {1, 1000};
inline constexpr WholeRange zoom {1, 100};
inline constexpr WholeRange tenths {0, 9};
inline constexpr WholeRange fuzz {0, 99};
inline constexpr WholeRange effect {0, 2};
inline constexpr WholeRange intensity {0, 10};
// Wales per inch and pixel sizes are worked out from the others; they only need to be usable numbers.
inline constexpr RealRange derived {0, 1e9};
} // namespace SimulationLimits

enum class SpandexEffect : int32_t { None = 0, Solid = 1, Wave = 2 };

// Settings of the fabric simulation, in stored order.
struct SimulationSettings
{
    static constexpr int32_t RecordVersion = 6;
    static constexpr int64_t SectionSize = 81;
    static constexpr double PixelsPerInch = 104.14; // at zoom 1
    static constexpr double PixelsPerCm = 41.0;

    int32_t version = RecordVersion;
    double cpc = 20.0; // courses per centimetre of the finished fabric
    double wpi = 28.0; // wales per inch of the finished fabric
    double fabricWidth = 54.0; // finished width
    double pw = 0.0; // pixels per wale, set by every run
    double pc = 0.0; // pixels per course, set by every run
    int32_t verticalRepeats = 1;
    int32_t horizontalRepeats = 1;
    uint8_t backView = 0;
    uint8_t colourOnColour = 0;
    int32_t fuzz = 0;
    int32_t background = 0x808080; // 0x00BBGGRR
    int32_t zoom = 4;
    int32_t tenths = 0;
    int32_t effect = 0; // SpandexEffect
    int32_t intensity = 4;
    uint8_t invert = 0;
    uint8_t optimise = 1;
    uint8_t randomness = 0;

    // Back to the defaults of a new design (randomness included).
    void Reset() { *this = SimulationSettings {}; }

    double Zoom() const { return zoom + tenths * 0.1; }
    // Takes a typed zoom: its integer part (at least 1, at most 100) and its tenths.
    void SetZoom(double z);
    // Wales per inch of the finished fabric from the machine: gauge x machine width / fabric width
    // (a fabric width below 1 counts as 1).
    void ApplyMachine(const MainData &mainData);
    // pw and pc from wpi, cpc and the zoom.
    void UpdatePixelSizes();
    // Repeats that fill a view of the given size (at least 1 each) for a repeat of W x H loops: one more
    // than the whole tiles (trunc(W x pw) by trunc(H x pc) pixels) that fit.
    void UpdateRepeats(int32_t wales, int32_t courses, int32_t viewWidth, int32_t viewHeight);

    // The simulation-settings section of the design file.
    bool Write(BinaryWriter &out) const;
    // Resets every field but randomness, then reads the fields the stored version has. A section that
    // ends early gives false and leaves the fields from the break on at their defaults.
    bool Read(BinaryReader &in);

    friend bool operator==(const SimulationSettings &, const SimulationSettings &) = default;
};

// Reports the first setting outside SimulationLimits.
void CheckLimits(const SimulationSettings &settings, const LimitChecker &at);

} // namespace wc
