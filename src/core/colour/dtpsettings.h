#pragma once

#include <QString>
#include <QStringList>

namespace wc {

class IniFile;

// The two modes of the DTP colour library window: the PANTONE colour books ("*.pcl") or the user's own
// DTP libraries ("*.ucl").
enum class DtpMode { Pantone, UserDtp };

// The library a mode shows, kept in "ColorLibrary.ini" of the data folder: section "PantoneColor" or
// "UserDTPColor", keys `FileName` and `DirectoryName`.
struct DtpLibrarySettings
{
    QString fileName; // a plain file name in the folder
    QString directoryName; // the folder of the file list
};

inline constexpr const char *kColorLibraryIni = "ColorLibrary.ini";
inline constexpr const char *kDefaultBookFile = "PANTONE f + h paper.pcl";

QString DtpSection(DtpMode mode);
// "*.pcl" or "*.ucl".
QString DtpFilePattern(DtpMode mode);
// The data folder's "color/Pantone" folder: where the colour books are and where both modes start.
QString DtpBookFolder(const QString &dataFolder);
// The working copy of a mode in the data folder's "Backup" folder: "pantonecolorlib.bak" or
// "userdtpcolorlib.bak".
QString DtpWorkingCopy(const QString &dataFolder, DtpMode mode);

// The settings of a mode; a missing key gives its default ("PANTONE f + h paper.pcl", the book folder),
// and a file name that is not one plain name gives the default name.
DtpLibrarySettings ReadDtpSettings(const IniFile &ini, DtpMode mode, const QString &dataFolder);
void WriteDtpSettings(IniFile &ini, DtpMode mode, const DtpLibrarySettings &settings);

// The colour books of a folder: every file whose name ends in "pcl", without its extension, sorted.
QStringList DtpBookNames(const QString &folder);

// Copies a library file over a working copy (through a temporary file, so the old working copy stays
// when the copy fails). False with the reason (the system's text) when the file cannot be read or the
// working copy cannot be written.
bool CopyLibraryFile(const QString &source, const QString &target, QString *problem = nullptr);

} // namespace wc
