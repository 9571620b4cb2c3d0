#pragma once

#include <cstdint>

namespace wc {

class BinaryReader;
class BinaryWriter;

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

    // The simulation-settings section of the design file.
    bool Write(BinaryWriter &out) const;
    // Resets every field but randomness, then reads the fields the stored version has.
    bool Read(BinaryReader &in);

    friend bool operator==(const SimulationSettings &, const SimulationSettings &) = default;
};

} // namespace wc
