#pragma once

#include <QString>

namespace wc {

struct MainData;
struct SimulationSettings;

// What the setting boxes of the simulation window show: zoom ("4.0"), finished width, courses per
// centimetre and fuzz.
struct SimulationSettingTexts
{
    QString zoom;
    QString width;
    QString cpc;
    QString fuzz;

    friend bool operator==(const SimulationSettingTexts &, const SimulationSettingTexts &) = default;
};

// The boxes for the settings: the zoom as "zoom.tenths", width and courses per centimetre rounded to two
// decimals in their shortest form, the fuzz as a whole number.
SimulationSettingTexts SettingTexts(const SimulationSettings &settings);

// Takes typed settings. Empty boxes count as zoom "4.0", width "0" and courses per centimetre "0";
// width, courses per centimetre and zoom are decimals, the fuzz a whole number. A width below 1 becomes
// 1, courses per centimetre are kept within 1 ... 100, the fuzz within 0 ... 99, the zoom within
// 1 ... 100 (its integer part and tenths); corrected boxes show the corrected value. Stores width,
// courses per centimetre, fuzz and zoom and the finished wales per inch of the machine, then the pixel
// sizes. False, with nothing stored, when a box cannot be read.
bool ApplySettingTexts(SimulationSettingTexts &texts, SimulationSettings &settings, const MainData &mainData);

} // namespace wc
