#pragma once

#include <cstdint>

namespace wc {

class BinaryReader;
class BinaryWriter;
struct MainData;

// Pixels per centimetre of the simulated picture at zoom 1, and the same per inch.
inline constexpr double kSimulationPixelsPerCm = 41.0;
inline constexpr double kSimulationPixelsPerInch = 104.14;

// Spandex effects of the simulated picture.
enum SpandexEffect : int32_t { kSpandexNone = 0, kSpandexSolid = 1, kSpandexWave = 2 };

// Settings of the fabric simulation, in the order of their design-file section.
struct SimulationSettings
{
    static constexpr int32_t RecordVersion = 6;
    static constexpr int32_t kDefaultBackground = 8421504; // grey 128, 128, 128

    int32_t version = RecordVersion;
    double cpc = 20.0; // courses per centimetre of the finished fabric, 1 ... 100
    double wpi = 28.0; // wales per inch of the finished fabric
    double fabricWidth = 54.0; // finished width, at least 1
    double pw = 4 * kSimulationPixelsPerInch / 28.0; // pixels per wale
    double pc = 4 * kSimulationPixelsPerCm / 20.0; // pixels per course
    int32_t verticalRepeats = 1;
    int32_t horizontalRepeats = 1;
    uint8_t backView = 0;
    uint8_t colourOnColour = 0;
    int32_t fuzz = 0; // 0 ... 99
    int32_t background = kDefaultBackground; // 0x00BBGGRR
    int32_t zoom = 4; // integer part of the zoom, 1 ... 100
    int32_t tenths = 0; // tenths of the zoom, 0 ... 9
    int32_t effect = kSpandexNone;
    int32_t intensity = 4;
    uint8_t invert = 0;
    uint8_t optimise = 1; // relax the loop grid
    uint8_t randomness = 0; // eight varied tiles

    // Defaults of every field.
    void Reset() { *this = SimulationSettings {}; }

    double ZoomFactor() const { return zoom + tenths * 0.1; }
    // Takes a typed zoom: its integer part (at least 1, at most 100) and tenths.
    void SetZoom(double z);
    // Wales per inch of the finished fabric from the machine: gauge x machine width / fabric width.
    void ApplyMachine(const MainData &mainData);
    // pw and pc from wpi, cpc and the zoom.
    void UpdatePixelSizes();
    // Repeats that fill a view of the given size (at least 1 each) for a repeat of W x H loops.
    void UpdateRepeats(int32_t wales, int32_t courses, int32_t viewWidth, int32_t viewHeight);

    // The simulation-settings section of the design file.
    bool Write(BinaryWriter &out) const;
    // Reads any stored version. Every field is reset first (randomness keeps its value); a failed
    // read leaves the fields not yet read at their defaults and returns false.
    bool Read(BinaryReader &in);

    friend bool operator==(const SimulationSettings &, const SimulationSettings &) = default;
};

} // namespace wc
