/*
 * Checks a design against the reader limits and mends the values a damaged design file carries.
 * DesignLimitFault passes each record to a LimitChecker that writes into one shared fault and
 * names keys by their JSON path. MendDesignFileValues overwrites values in place instead:
 * non-finite reals take the default of a fresh record, and machine basics outside MachineLimits
 * take the machine defaults.
 */
#include "design/designlimits.h"

#include "document/documentlimits.h"

#include <cmath>

namespace wc {

namespace {

// The largest picture a design may hold, in bytes of pixel rows.
constexpr int64_t kMaxPictureBytes = int64_t(1) << 31;

// Finite values are left alone, while NaN and either infinity are replaced, so mending twice
// changes nothing.
void Mend(double &value, double fallback)
{
    if (!std::isfinite(value))
        value = fallback;
}

// Each named real must be finite, then each item amount, reported under itemAmounts with its
// index.
void CheckLimits(const CostData &c, const LimitChecker &at)
{
    for (const CostData::NamedReal &real : CostData::NamedReals())
        at.Finite(real.name, c.*real.field);
    for (size_t i = 0; i < c.itemAmounts.size(); ++i)
        at.Item("itemAmounts", static_cast<int64_t>(i)).Finite("", c.itemAmounts[i]);
}

void MendCost(CostData &c)
{
    const CostData d;
    for (const CostData::NamedReal &real : CostData::NamedReals())
        Mend(c.*real.field, d.*real.field);
    for (size_t i = 0; i < c.itemAmounts.size(); ++i)
        Mend(c.itemAmounts[i], d.itemAmounts[i]);
}

void MendDocument(TexLayer &doc)
{
    const Yarn y;
    for (Yarn &yarn : doc.yarns) {
        Mend(yarn.extraValue, y.extraValue);
        Mend(yarn.count, y.count);
        Mend(yarn.designDiameter, y.designDiameter);
        Mend(yarn.extraWeight, y.extraWeight);
        Mend(yarn.shadeA, y.shadeA);
        Mend(yarn.shadeB, y.shadeB);
    }
    for (YarnUse &use : doc.yarnUses) {
        // Use figures have no record default here, so a non-finite one becomes 0.
        Mend(use.metersPerYard, 0);
        Mend(use.gramsPerYard, 0);
        Mend(use.ratio, 0);
    }
}

} // namespace

bool PictureFitsDesignFile(int64_t width, int64_t height)
{
    // Bounding width to a third of the limit first keeps width * 3 and rowBytes from overflowing
    // int64.
    if (width < 1 || height < 1 || width > kMaxPictureBytes / 3)
        return false;
    // Three bytes per pixel, with rows padded up to a multiple of four: width 5 gives 15 bytes,
    // and (15 + 3) / 4 * 4 = 16.
    const int64_t rowBytes = (width * 3 + 3) / 4 * 4;
    // Dividing the limit by rowBytes, instead of multiplying height by it, keeps the test free of
    // overflow.
    return height <= kMaxPictureBytes / rowBytes;
}

std::optional<LimitFault> DesignLimitFault(const DesignData &d)
{
    std::optional<LimitFault> fault;
    // Every checker derived from root writes into fault through this pointer.
    const LimitChecker root(&fault);
    CheckLimits(d.mainData, root.Field("mainData"));
    CheckLimits(d.metaData, root.Field("metaData"));
    CheckLimits(d.document, root.Field("document"));
    root.Field("guideBars").Finite("reservedReal", d.guideBars.reservedReal);
    const LimitChecker chart = root.Field("chart");
    chart.Whole("backgroundIndex", d.chart.backgroundIndex, {0, DesignChartData::BackgroundCount - 1});
    if (!DesignChartData::IsValidZoom(d.chart.zoom))
        chart.Fail("zoom", QStringLiteral("expected 1, 2, 4, 8 or 16"));
    root.Field("treatment").Whole("method", d.treatment.method, {0, 2});
    CheckLimits(d.simulation, root.Field("simulation"));
    CheckLimits(d.cost, root.Field("cost"));
    if (!d.picture.isNull() && !PictureFitsDesignFile(d.picture.width(), d.picture.height()))
        root.Field("picture").Fail("png", QStringLiteral("larger than a design file holds"));
    return fault;
}

void MendDesignFileValues(DesignData &d, const MachineDefaults &defaults)
{
    MainData &m = d.mainData;
    if (!MachineLimits::gauge.Contains(m.gauge))
        m.gauge = defaults.gauge;
    if (!MachineLimits::coursesPerCm.Contains(m.coursesPerCm))
        m.coursesPerCm = defaults.coursesPerCm;
    if (!MachineLimits::width.Contains(m.width))
        m.width = defaults.width;

    const MetaData meta;
    Mend(d.metaData.coursesPerCm, meta.coursesPerCm);
    Mend(d.metaData.hours, meta.hours);
    Mend(d.metaData.testWidth, meta.testWidth);
    Mend(d.metaData.testHeight, meta.testHeight);
    Mend(d.metaData.testWeight, meta.testWeight);

    MendDocument(d.document);
    Mend(d.guideBars.reservedReal, GuideBarData {}.reservedReal);

    const SimulationSettings sim;
    Mend(d.simulation.cpc, sim.cpc);
    Mend(d.simulation.wpi, sim.wpi);
    Mend(d.simulation.fabricWidth, sim.fabricWidth);
    Mend(d.simulation.pw, sim.pw);
    Mend(d.simulation.pc, sim.pc);

    MendCost(d.cost);
}

} // namespace wc
