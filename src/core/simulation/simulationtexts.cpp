/*
 * Turns the simulation settings into the texts of the window's setting boxes and back, correcting
 * typed values that are out of range, and builds the messages that say why a simulation or a
 * run-in optimisation was refused. Messages come from the "Simulation Limits" string table, with a
 * built-in English text for any entry the table leaves empty; bar and course numbers are shown
 * counted from 1.
 */
#include "simulation/simulationtexts.h"

#include "document/texlayer.h"
#include "shell/displaytext.h"
#include "shell/stringtable.h"
#include "simulation/simulationsettings.h"

#include <cmath>

namespace wc {

SimulationSettingTexts SettingTexts(const SimulationSettings &s)
{
    SimulationSettingTexts t;
    // Example: zoom 4 with 3 tenths shows "4.3".
    t.zoom = QStringLiteral("%1.%2").arg(s.zoom).arg(s.tenths);
    t.width = FormatNumber(s.fabricWidth);
    t.cpc = FormatNumber(s.cpc);
    t.fuzz = QString::number(s.fuzz);
    return t;
}

bool ApplySettingTexts(SimulationSettingTexts &texts, SimulationSettings &settings, const MainData &mainData)
{
    // Empty boxes are filled in the texts themselves, so the window shows the value that was
    // taken.
    if (texts.zoom.isEmpty())
        texts.zoom = QStringLiteral("4.0");
    if (texts.width.isEmpty())
        texts.width = QStringLiteral("0");
    if (texts.cpc.isEmpty())
        texts.cpc = QStringLiteral("0");

    double width = 0, cpc = 0, zoom = 0;
    int fuzz = 0;
    // A box that cannot be read stops here, before any field of settings changes; the defaults
    // written into empty boxes above stay in texts.
    if (!ParseRealNumber(texts.width, &width) || !ParseRealNumber(texts.cpc, &cpc)
        || !ParseRealNumber(texts.zoom, &zoom) || !ParseWholeNumber(texts.fuzz, &fuzz))
        return false;

    if (width < SimulationLimits::fabricWidth.lo) {
        width = SimulationLimits::fabricWidth.lo;
        texts.width = QStringLiteral("1");
    } else if (width > SimulationLimits::fabricWidth.hi) {
        width = SimulationLimits::fabricWidth.hi;
        texts.width = QStringLiteral("1000");
    }
    if (cpc < 1) {
        cpc = 1;
        texts.cpc = QStringLiteral("1");
    } else if (cpc > 100) {
        cpc = 100;
        texts.cpc = QStringLiteral("100");
    }
    if (fuzz > 99) {
        fuzz = 99;
        texts.fuzz = QStringLiteral("99");
    }
    // A zoom within range keeps its typed text. Example: "2.5" gives zoom 2 and trunc(25) - 20 = 5
    // tenths.
    const double whole = std::trunc(zoom);
    if (!(whole > 0)) {
        settings.zoom = 1;
        settings.tenths = 0;
        texts.zoom = QStringLiteral("1.0");
    } else if (whole > 100) {
        settings.zoom = 100;
        settings.tenths = 0;
        texts.zoom = QStringLiteral("100");
    } else {
        settings.zoom = static_cast<int32_t>(whole);
        settings.tenths = static_cast<int32_t>(std::trunc(zoom * 10)) - 10 * settings.zoom;
    }
    settings.fabricWidth = width;
    settings.cpc = cpc;
    settings.fuzz = fuzz;
    // ApplyMachine must precede UpdatePixelSizes, which reads the wales per inch it sets.
    settings.ApplyMachine(mainData);
    settings.UpdatePixelSizes();
    return true;
}

namespace {

QString LimitText(const TStringTable &limits, SimulationLimitText entry)
{
    // Indexed by SimulationLimitText, so the order has to follow that enumeration's values 0 to 6.
    static const char *const english[] = {
        "Layer %1, course %2: the overlaps attach %3 loops to every guide, too many to be simulated.",
        "Too much to draw: the yarn would cover the repeat %3 times over, most of all at Layer %1, course %2.",
        "The gauge and the machine width must be above 0 to simulate the design.",
        "The wales per inch and the courses per centimetre of the fabric must be above 0.",
        "The zoom must be at least 1.",
        "A repeat of %1 x %2 loops is less than one pixel wide or high at this zoom: the picture would be empty.",
        "Layer %1, course %2: the run-in length is not a finite number.",
    };
    const QString text = limits.Get(entry);
    // An empty table entry falls back to the English text.
    return text.isEmpty() ? QString::fromLatin1(english[entry]) : text;
}

QString BarCourseText(const TStringTable &limits, SimulationLimitText entry, const BarCourse &fault)
{
    // The placeholders take bar, course and amount in that order: bar 0, course 4 and amount 130
    // read "Layer 1, course 5: the overlaps attach 130 loops to every guide, ...".
    return LimitText(limits, entry).arg(fault.bar + 1).arg(fault.course + 1).arg(fault.amount);
}

} // namespace

QString SimulationFaultText(const TStringTable &limits, const SimulationRun &run)
{
    switch (run.status) {
    case SimulationStatus::TooWide:
        return BarCourseText(limits, LimitTooWide, run.fault);
    case SimulationStatus::TooMuchDrawing:
        return BarCourseText(limits, LimitTooMuchDrawing, run.fault);
    case SimulationStatus::NoMachine:
        return LimitText(limits, LimitNoMachine);
    case SimulationStatus::NoFabric:
        return LimitText(limits, LimitNoFabric);
    case SimulationStatus::NoZoom:
        return LimitText(limits, LimitNoZoom);
    case SimulationStatus::PictureEmpty:
        // This entry's placeholders are the repeat's wales and courses, not a bar and course.
        return LimitText(limits, LimitPictureEmpty).arg(run.wales).arg(run.courses);
    // These statuses have no limit text and fall through to the empty string.
    case SimulationStatus::Ok:
    case SimulationStatus::Cancelled:
    case SimulationStatus::EmptyRepeat:
    case SimulationStatus::PictureFailed:
        break;
    }
    return {};
}

QString RunInFaultText(const TStringTable &limits, const RunInProposal &proposal)
{
    // A run-in refused as TooWide reuses the simulation's TooWide text with its own fault.
    return proposal.status == RunInModelStatus::TooWide ? BarCourseText(limits, LimitTooWide, proposal.fault)
                                                        : QString();
}

QString NotFiniteRunInText(const TStringTable &limits, int32_t bar, int32_t course)
{
    return LimitText(limits, LimitNotFinite).arg(bar + 1).arg(course + 1);
}

} // namespace wc
