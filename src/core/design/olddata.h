#pragma once

#include "design/designfile.h"

#include <cstdint>

namespace wc {

class BinaryReader;

// Design files of versions 1 to 99 come from earlier releases of the system. They have no preview and
// no fixed section offset: an old header with the machine basics mixed with simulation settings, the
// meta data (from version 5), the old document (yarns stored once per bar with their composition values,
// threading runs that name their yarn by colour, count and kind), the treatment and the picture follow
// the version directly. They are read, converted into the current records, and never written.
namespace LegacyFile {
inline constexpr int32_t FirstVersion = 1;
inline constexpr int32_t LastVersion = 99;
inline constexpr int32_t FirstWithMetaData = 5;
inline constexpr int64_t OldYarnEntrySize = 64;
} // namespace LegacyFile

// The old header: 61 bytes right after the version.
struct OldHeader
{
    int32_t bars = 2;
    int32_t courses = 16;
    int32_t wpi = 28; // simulated fabric, wales per inch
    double cpc = 20.0; // simulated fabric, courses per centimetre
    int32_t verticalRepeats = 1;
    int32_t horizontalRepeats = 1;
    uint8_t backView = 0;
    int32_t fuzz = 0;
    int32_t gauge = 28;
    double coursesPerCm = 20;
    double width = 105;
    int32_t background = 0x808080;
    int32_t zoom = 4;
};

// Reads the old header field by field; a field the file does not hold keeps its value. False when the
// header ends early.
bool ReadOldHeader(BinaryReader &in, OldHeader *header);

// The old document section into `document`: old yarn entry i becomes yarn i with one composition row;
// each bar's threading runs are matched to the first yarn of the same colour, count, filaments, material
// and property (a new yarn is appended when none matches); runs of no needles are dropped, a bar left
// without runs gets one default run; the complete-needle count follows the threading. Counts are checked
// against the remaining bytes (at most 7 bars) and material and property codes are kept in their ranges.
// False when the section is damaged or ends early; the lists then hold what was read.
bool ReadOldDocumentSection(BinaryReader &in, int32_t fileVersion, TexLayer *document);

// Reads the rest of a file of version 1 to 99 (the reader stands after the version) into `design` as an
// open puts it in place: the machine basics from the old header (texts empty, filePath as `design`
// holds it), the meta data from version 5 on, the document, the treatment and the picture; the
// simulation settings at their defaults but for those the old header holds. Records the file does not
// carry (meta data before version 5, guide-bar and chart settings, the randomness switch) keep what
// `design` held. False when anything is damaged or missing.
bool ReadLegacyDesign(BinaryReader &in, int32_t fileVersion, DesignData *design, const MachineDefaults &defaults);

// The simulation settings of an old header: the defaults, then wpi, cpc, repeats, back view, fuzz,
// background and zoom; the fabric width is gauge x width / wpi (it keeps its default, and wpi too, when
// the header's wpi is not above 0). The randomness switch keeps the value `settings` had.
void ApplyOldHeader(const OldHeader &header, SimulationSettings *settings);

} // namespace wc
