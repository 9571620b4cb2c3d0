/*
 * Reads the start-up settings and a new design's machine defaults from a loaded IniFile, replacing
 * values the program cannot use, and writes the open design's machine basics back into
 * Environment.ini. Writing loads the file itself and changes only its keys in section Main, so
 * every other line survives.
 */
#include "shell/environmentsettings.h"

#include "shell/inifile.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace wc {

namespace {

const QString kEnvironment = QStringLiteral("Environment");
const QString kMain = QStringLiteral("Main");

// NaN and infinities give 0; other values are cut toward zero, then clamped to the int32_t range:
// 2.9 gives 2, -2.7 gives -2, 1e12 gives 2147483647. Clamping before the cast keeps the conversion
// in range.
int32_t Truncated(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double t = std::trunc(v);
    return static_cast<int32_t>(
        std::clamp(t, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

} // namespace

QString EnvironmentIniPath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("Environment.ini"));
}

MachineDefaults ReadMachineDefaults(const IniFile &file)
{
    // Default-constructed, so it holds the built-in values a missing or non-numeric key falls back
    // to.
    const MachineDefaults d;
    MachineDefaults m;
    m.bars = std::clamp(file.ReadInteger(kMain, QStringLiteral("Bar"), d.bars), 1, kMaxBars);
    m.courses = std::clamp(file.ReadInteger(kMain, QStringLiteral("Course"), d.courses), 1, kMaxCourses);
    // A value no design may hold falls back to the built-in default (the width, never below 1 when
    // typed, to its nearest end).
    m.gauge = file.ReadInteger(kMain, QStringLiteral("Gauge"), d.gauge);
    if (!MachineLimits::gauge.Contains(m.gauge))
        m.gauge = d.gauge;
    m.coursesPerCm = file.ReadInteger(kMain, QStringLiteral("Cpc"), d.coursesPerCm);
    if (!MachineLimits::coursesPerCm.Contains(m.coursesPerCm))
        m.coursesPerCm = d.coursesPerCm;
    m.width = static_cast<int32_t>(std::clamp<double>(file.ReadInteger(kMain, QStringLiteral("Width"), d.width),
                                                      MachineLimits::width.lo, MachineLimits::width.hi));
    return m;
}

EnvironmentSettings ReadEnvironmentSettings(const IniFile &file, const QString &defaultFontName)
{
    EnvironmentSettings s;
    s.language = file.ReadString(kEnvironment, QStringLiteral("Language"), s.language);
    // ReadString returns a stored empty text rather than the default, so a line "Language=" would
    // leave the language empty; the font name below is handled the same way.
    if (s.language.isEmpty())
        s.language = QStringLiteral("English");
    s.fontName = file.ReadString(QStringLiteral("Font"), QStringLiteral("Name"), defaultFontName);
    if (s.fontName.isEmpty())
        s.fontName = defaultFontName;
    s.machine = ReadMachineDefaults(file);
    s.chartMaxNeedles = file.ReadInteger(kEnvironment, QStringLiteral("TexMaxWidth"), kDefaultChartMaxNeedles);
    if (s.chartMaxNeedles <= 0)
        s.chartMaxNeedles = kDefaultChartMaxNeedles;
    s.layerMode = file.ReadInteger(kEnvironment, QStringLiteral("LayerMode"), 0);
    return s;
}

bool WriteMachineBasics(const QString &path, const MachineBasics &data, int32_t chartMaxNeedles)
{
    IniFile file;
    // Load succeeds for a missing file, so the keys go into a new one; it fails only for an
    // existing unreadable file, which is then left untouched.
    if (!file.Load(path))
        return false;
    file.WriteInteger(kMain, QStringLiteral("Bar"), data.bars);
    file.WriteInteger(kMain, QStringLiteral("Course"), data.courses);
    file.WriteInteger(kMain, QStringLiteral("Gauge"), data.gauge);
    file.WriteInteger(kMain, QStringLiteral("Cpc"), Truncated(data.coursesPerCm));
    file.WriteInteger(kMain, QStringLiteral("Width"), Truncated(data.width));
    file.WriteInteger(kMain, QStringLiteral("TexMaxWidth2"), chartMaxNeedles);
    return file.Save();
}

} // namespace wc
