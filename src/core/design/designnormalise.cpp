/*
 * Normalises designs after they are read or restored, and builds the copies of records that
 * writers store. The Stored functions work on copies and leave the design unchanged.
 */
#include "design/designnormalise.h"

#include <algorithm>

namespace wc {

void NormaliseDesign(DesignData &d)
{
    TexLayer &doc = d.document;
    // With no bars, the clamped mainData.bars are added, so a count of 0 gives one bar.
    if (doc.bars.empty())
        for (int32_t i = 0; i < std::clamp(d.mainData.bars, 1, kMaxBars); ++i)
            doc.AddBar();
    d.mainData.bars = doc.BarCount();
    d.mainData.courses = std::clamp(d.mainData.courses, 1, kMaxCourses);
    doc.SetCourses(d.mainData.courses);
    d.treatment.FitTo(d.mainData.courses);
    SyncChartChecks(doc, d.chart);

    if (doc.yarns.empty())
        doc.yarns.emplace_back();
    for (Yarn &yarn : doc.yarns) {
        if (yarn.hasImage == 1)
            continue;
        yarn.designDiameter = 0;
        yarn.designDpi = 0;
        yarn.designUnit = 0;
    }
}

void NormaliseRestoredDocument(DesignData &design)
{
    // The repeat boxes must reach the bars first, since NormaliseDesign resyncs the chart from the
    // bars.
    ApplyChartRepeatChecks(design.chart, design.document);
    NormaliseDesign(design);
}

TTreatment StoredTreatment(const DesignData &design)
{
    TTreatment treatment = design.treatment;
    treatment.FitTo(design.mainData.courses);
    return treatment;
}

DesignChartData StoredChart(const DesignData &design)
{
    DesignChartData chart = design.chart;
    SyncChartChecks(design.document, chart);
    return chart;
}

} // namespace wc
