#pragma once

#include "shell/machinedefaults.h"

#include <QString>

#include <cstdint>

namespace wc {

class IniFile;

// Environment.ini in the data folder: the start-up settings of the program.
QString EnvironmentIniPath(const QString &dataFolder);

inline constexpr int32_t kDefaultChartMaxNeedles = 150;

// What the program reads from Environment.ini at start-up.
struct EnvironmentSettings
{
    QString language = QStringLiteral("English"); // `Environment`/`Language`
    QString fontName; // `Font`/`Name`, default the desktop's default font name
    MachineDefaults machine; // section `Main`
    int32_t chartMaxNeedles = kDefaultChartMaxNeedles; // `Environment`/`TexMaxWidth`
    int32_t layerMode = 0; // `Environment`/`LayerMode`: 0 "Layer" buttons, other values "GB" buttons
    QString uploadAddress; // `Upload`/`Address`: the production server's address offered by the upload
};

EnvironmentSettings ReadEnvironmentSettings(const IniFile &file, const QString &defaultFontName);

// The production server's address the upload offers (`Upload`/`Address`, blanks around it removed);
// empty when not set.
QString ReadUploadAddress(const IniFile &file);

// The machine basics a new design starts with (`Bar`, `Course`, `Gauge`, `Cpc`, `Width` of section
// `Main`; `Cpc` and `Width` as whole numbers). Values the program cannot work with are brought into
// range: bars 1..7, courses 1..5000, width at least 1; a gauge or courses per centimetre of 0 or
// less takes the default.
MachineDefaults ReadMachineDefaults(const IniFile &file);

// What closing the program stores: the machine basics of the open design (the two reals truncated
// toward zero) and the chart width as `TexMaxWidth2`.
struct MachineBasics
{
    int32_t bars = 0;
    int32_t courses = 0;
    int32_t gauge = 0;
    double coursesPerCm = 0;
    double width = 0;
};
bool WriteMachineBasics(const QString &path, const MachineBasics &data, int32_t chartMaxNeedles);

} // namespace wc
