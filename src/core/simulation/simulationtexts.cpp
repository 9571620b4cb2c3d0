#include "simulation/simulationtexts.h"

#include "document/texlayer.h"
#include "shell/displaytext.h"
#include "simulation/simulationsettings.h"

#include <cmath>

namespace wc {

SimulationSettingTexts SettingTexts(const SimulationSettings &s)
{
    SimulationSettingTexts t;
    t.zoom = QStringLiteral("%1.%2").arg(s.zoom).arg(s.tenths);
    t.width = FormatNumber(s.fabricWidth);
    t.cpc = FormatNumber(s.cpc);
    t.fuzz = QString::number(s.fuzz);
    return t;
}

bool ApplySettingTexts(SimulationSettingTexts &texts, SimulationSettings &settings, const MainData &mainData)
{
    if (texts.zoom.isEmpty())
        texts.zoom = QStringLiteral("4.0");
    if (texts.width.isEmpty())
        texts.width = QStringLiteral("0");
    if (texts.cpc.isEmpty())
        texts.cpc = QStringLiteral("0");

    double width = 0, cpc = 0, zoom = 0;
    int fuzz = 0;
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
    settings.ApplyMachine(mainData);
    settings.UpdatePixelSizes();
    return true;
}

} // namespace wc
