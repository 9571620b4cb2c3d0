/*
 * Reads and writes the capture calibration in the "Capture" section of an IniFile and derives k,
 * the micrometres per pixel, from tuning, resolution and magnification. Reading corrects
 * magnification and tuning before k is derived, so a computed k uses the corrected values.
 */
#include "simulation/capturesettings.h"

#include "shell/inifile.h"

#include <QLocale>

#include <cmath>

namespace wc {

namespace {

QString Section()
{
    return QString::fromLatin1(kCaptureSection);
}

} // namespace

double MicrometresPerDot(int32_t tuning, int32_t resWidth, int32_t magnification)
{
    // With the defaults, 300000 / 320 = 937.5 per pixel, and dividing by 100 gives k = 9.375. A
    // resolution of 0 or less uses tuning x 0.003125, which equals dividing by 320.
    const double perPixel = resWidth > 0 ? double(tuning) / resWidth : tuning * 0.003125;
    const int32_t m = magnification > 0 ? magnification : CaptureCalibration::DefaultMagnification;
    return perPixel / m;
}

void CaptureCalibration::Recompute()
{
    // The corrected magnification is stored back into the struct, not only used for this
    // computation.
    if (magnification <= 0)
        magnification = DefaultMagnification;
    umPerDot = MicrometresPerDot(tuning, resWidth, magnification);
}

CaptureCalibration ReadCaptureCalibration(const IniFile &ini)
{
    const QString section = Section();
    CaptureCalibration c;
    bool ok = false;
    // k is stored as text; text that does not parse gives 0, which is then recomputed below.
    const double k = ini.ReadString(section, QStringLiteral("UM/DOT")).trimmed().toDouble(&ok);
    c.umPerDot = ok ? k : 0;
    c.magnification
        = ini.ReadInteger(section, QStringLiteral("MAGNIFICATION"), CaptureCalibration::DefaultMagnification);
    c.resWidth = ini.ReadInteger(section, QStringLiteral("RES_WIDTH"), CaptureCalibration::DefaultResWidth);
    c.tuning = ini.ReadInteger(section, QStringLiteral("TUNING"), CaptureCalibration::DefaultTuning);
    if (c.magnification <= 0)
        c.magnification = CaptureCalibration::DefaultMagnification;
    // A constant the window would refuse when typed is taken as the default one.
    if (c.tuning <= 0)
        c.tuning = CaptureCalibration::DefaultTuning;
    // This test also catches NaN and infinity. resWidth is not corrected here because
    // MicrometresPerDot handles values of 0 or less.
    if (!(std::isfinite(c.umPerDot) && c.umPerDot > 0))
        c.Recompute();
    return c;
}

void WriteCaptureCalibration(IniFile &ini, const CaptureCalibration &calibration)
{
    const QString section = Section();
    ini.WriteString(section, QStringLiteral("UM/DOT"),
                    QString::number(calibration.umPerDot, 'g', QLocale::FloatingPointShortest));
    ini.WriteInteger(section, QStringLiteral("MAGNIFICATION"), calibration.magnification);
    ini.WriteInteger(section, QStringLiteral("RES_WIDTH"), calibration.resWidth);
    ini.WriteInteger(section, QStringLiteral("TUNING"), calibration.tuning);
}

bool ReadCaptureVisible(const IniFile &ini)
{
    return ini.ReadBool(Section(), QString::fromLatin1(kCaptureVisibleKey), true);
}

std::optional<int32_t> MagnificationFromText(const QString &text)
{
    bool ok = false;
    const int32_t value = text.trimmed().toInt(&ok);
    // Zero, negatives and non-numbers give nothing; " 250 " gives 250.
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

} // namespace wc
