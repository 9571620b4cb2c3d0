#pragma once

#include "simulation/runinoptimize.h"
#include "simulation/simulation.h"

#include <QString>

namespace wc {

struct MainData;
struct SimulationSettings;
class TStringTable;

// Entries of the language section "Simulation Limits": why a simulation or a run-in optimisation is
// refused.
enum SimulationLimitText : int32_t {
    LimitTooWide = 0, // bar, course, loops per guide
    LimitTooMuchDrawing = 1, // bar, course, times the repeat is covered
    LimitNoMachine = 2,
    LimitNoFabric = 3,
    LimitNoZoom = 4,
    LimitPictureEmpty = 5, // wales, courses
    LimitNotFinite = 6, // bar, course
};

// The text that says why a run stopped with one of the statuses that name their fault (TooWide,
// TooMuchDrawing, NoMachine, NoFabric, NoZoom, PictureEmpty), from the "Simulation Limits" table (English
// where the table has no entry); empty for every other status.
QString SimulationFaultText(const TStringTable &limits, const SimulationRun &run);
// The same for a run-in optimisation refused as TooWide; empty for other statuses.
QString RunInFaultText(const TStringTable &limits, const RunInProposal &proposal);
// "Layer <bar>, course <course>: the run-in length is not a finite number." (both counted from 1).
QString NotFiniteRunInText(const TStringTable &limits, int32_t bar, int32_t course);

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
