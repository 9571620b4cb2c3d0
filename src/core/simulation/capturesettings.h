#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace wc {

class IniFile;

// The calibration of the capture window: how many micrometres one pixel of a camera picture covers.
// It is kept in the section "Capture" of Main.ini in the data folder, with the key that tells whether
// the capture window is open.
inline constexpr const char *kCaptureSection = "Capture";
inline constexpr const char *kCaptureVisibleKey = "Visible";

// The magnifications of the microscope offered in the window's list.
inline constexpr std::array<int32_t, 10> kCaptureMagnifications = {40, 100, 150, 170, 250, 300, 450, 500, 750, 800};

struct CaptureCalibration
{
    static constexpr int32_t DefaultMagnification = 100;
    static constexpr int32_t DefaultResWidth = 320;
    static constexpr int32_t DefaultTuning = 300000;

    double umPerDot = 0; // k: micrometres per picture pixel ("UM/DOT")
    int32_t magnification = DefaultMagnification; // "MAGNIFICATION"
    int32_t resWidth = DefaultResWidth; // horizontal camera resolution in pixels ("RES_WIDTH")
    int32_t tuning = DefaultTuning; // micrometres the picture width covers at magnification 1 ("TUNING")

    // k := tuning / resWidth / magnification; a resolution of 0 or less counts as 320 (tuning x 0.003125),
    // a magnification of 0 or less as 100.
    void Recompute();

    friend bool operator==(const CaptureCalibration &, const CaptureCalibration &) = default;
};

// Micrometres per pixel for a tuning, resolution and magnification (see Recompute).
double MicrometresPerDot(int32_t tuning, int32_t resWidth, int32_t magnification);

// Reads the calibration from the section "Capture". A magnification of 0 or less (or one that is not a
// number) falls back to 100, a tuning of 0 or less to 300000. A stored k that is not a positive number
// (the default 0, a missing key, a damaged value) is computed from the other three values, so that
// measuring works from the first start.
CaptureCalibration ReadCaptureCalibration(const IniFile &ini);
// Writes the four keys of the calibration into the section "Capture" (in memory; the caller saves).
void WriteCaptureCalibration(IniFile &ini, const CaptureCalibration &calibration);

// Whether the capture window is open (`Visible`, default true).
bool ReadCaptureVisible(const IniFile &ini);

// A magnification typed or chosen in the list: a positive whole number, else nothing (the entry is
// ignored).
std::optional<int32_t> MagnificationFromText(const QString &text);

} // namespace wc
