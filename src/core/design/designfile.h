#pragma once

#include "document/metadata.h"
#include "document/texlayer.h"
#include "lapping/designchart.h"
#include "lapping/guidebar.h"
#include "production/cost.h"
#include "production/treatment.h"
#include "shell/codepage.h"
#include "simulation/progress.h"
#include "simulation/simulationsettings.h"

#include <QImage>
#include <QString>

namespace wc {

class BinaryReader;
class BinaryWriter;

// Everything a design file holds: the machine basics, the document and the settings of the windows
// that are stored with it.
struct DesignData
{
    MainData mainData;
    MetaData metaData;
    TexLayer document;
    TTreatment treatment;
    GuideBarData guideBars;
    SimulationSettings simulation;
    QImage picture; // the simulated fabric (24-bit blue-green-red); null when there is none
    DesignChartData chart;
    CostData cost;
    QImage preview; // the 80 x 100 thumbnail as read from a file; null for a design not read from one

    // A new design: every record at its defaults, `bars` bars with `courses` courses, in the shape every
    // design read from a file has (designnormalise.h).
    void Reset(const MachineDefaults &defaults);
};

namespace DesignFile {
inline constexpr int32_t Version = 102;
inline constexpr int32_t OldestVersion = 100;
inline constexpr int64_t PreviewOffset = 4;
inline constexpr int PreviewWidth = 80;
inline constexpr int PreviewHeight = 100;
inline constexpr int64_t SectionsOffset = 25000;
} // namespace DesignFile

// How reading a design file went. Only Ok changes the design.
enum class OpenStatus {
    Ok,
    Damaged, // the file ends early, or holds a value no design may hold (message 71); nothing changed
    Unreadable, // the file cannot be read; nothing changed
    NotDesign, // the first bytes are not those of a design file; nothing changed
    VersionError, // a newer file version than this program knows; nothing changed
};

// The thumbnail of a picture: stretched whole onto 80 x 100 pixels by nearest pixel; white when the
// design has no picture.
QImage MakePreview(const QImage &picture);

// The file image of a design. The preview is design.preview when set, else made from the picture.
// *ok (when given) tells whether every section could be written; a picture that cannot be stored in the
// image mode fails the whole file rather than leaving its section short.
// Progress goes by the rows of the picture; a receiver that returns false stops the writing (*ok false).
QByteArray EncodeDesign(const DesignData &design, uint8_t imageMode, bool *ok = nullptr,
                        const ProgressFn &progress = {});

// Writes the design through a temporary file that replaces `path` only when everything was written; a
// failed save leaves the old file untouched and returns false. Progress runs to 100 when the file is
// in place; a receiver that returns false stops the save before the file is touched.
bool SaveDesign(const QString &path, const DesignData &design, uint8_t imageMode, const ProgressFn &progress = {});

// Reads a design file into `design`, which changes only when the whole file could be read (status Ok).
// Sections the file does not hold (older versions) keep what design had, except the cost sheet, which is
// reset first. The design read is normalised as every form of a design is (designnormalise.h); reals
// that are not numbers and unusable machine basics are mended (designlimits.h), and any other value
// outside the limits makes the file Damaged, with the value named in *fault. Files older than version
// 100 are converted (see olddata.h) and take the path they were opened from as their file path:
// `openedPath` in the code page of the files.
OpenStatus OpenDesign(const QString &path, DesignData *design, const MachineDefaults &defaults,
                      QString *fault = nullptr, const CodePage &codePage = CodePage());
OpenStatus DecodeDesign(const QByteArray &bytes, DesignData *design, const MachineDefaults &defaults,
                        QString *fault = nullptr, const std::string &openedPath = {});

// The preview and the header of a file without touching the open design. Either pointer may be null.
// A file older than version 100 has neither: it is read whole into a scratch design, its picture gives
// the preview, and the header is only reset.
bool ReadHeaderPreview(const QString &path, QImage *preview, MainData *header, const MachineDefaults &defaults);

// Sections of their own owners, exposed for the undo store and the tests.
bool WriteHeaderSection(BinaryWriter &out, const MainData &header);
bool ReadHeaderSection(BinaryReader &in, MainData *header, const MachineDefaults &defaults);
bool WriteImageSection(BinaryWriter &out, const QImage &picture, int32_t fileVersion, uint8_t imageMode,
                       const ProgressFn &progress = {});
bool ReadImageSection(BinaryReader &in, QImage *picture, int32_t fileVersion);

// Yarn files (*.yn): one yarn entry of the design file. A yarn outside the limits of a design's yarns
// is not loaded.
bool SaveYarnFile(const QString &path, const Yarn &yarn);
bool LoadYarnFile(const QString &path, Yarn *yarn);

} // namespace wc
