#include "printing/sheetmaker.h"

#include "design/designfile.h"
#include "lapping/chartdraw.h"
#include "lapping/chartview.h"
#include "printing/sheetlayout.h"
#include "printing/sheettexts.h"

#include <new>

namespace wc {

namespace {

// Largest picture a printed chart may be: 24 million pixels (72 MB at three bytes a pixel), far more
// than a page of paper shows.
constexpr int64_t kMaxChartPixels = int64_t(24) << 20;
// Longest side of the simulated picture on paper: more than 300 dots per inch over a whole A4 page.
constexpr int kMaxPictureSide = 2800;

// The simulated picture as printed: smaller copies of pictures larger than any page shows.
QImage PrintablePicture(const QImage &picture)
{
    if (picture.isNull() || std::max(picture.width(), picture.height()) <= kMaxPictureSide)
        return picture;
    return picture.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

bool SheetShowsSimulation(SheetKind kind)
{
    return kind == SheetKind::Simple || kind == SheetKind::Simulation;
}

QImage PrintChartImage(const TexLayer &document, int32_t courses, const ChartPrintSettings &chart, int32_t bar)
{
    TexLayer doc = document;
    if (bar >= 0) {
        for (int32_t b = 0; b < doc.BarCount(); ++b)
            doc.bars[static_cast<size_t>(b)].visibleInChart = b == bar;
    }
    ChartImageSettings settings;
    settings.maxNeedles = chart.maxNeedles;
    settings.courses = courses;
    settings.cellPicture = chart.cellPicture;
    // The window's zoom, or the next smaller one while the picture would be too large.
    for (int32_t zoom = ChartZoomOrDefault(chart.zoom); zoom >= 1; zoom /= 2) {
        const int32_t cell = ChartCellSize(zoom);
        if (ChartPixelWidth(cell, chart.maxNeedles) * ChartPixelHeight(cell, courses) > kMaxChartPixels)
            continue;
        settings.zoom = zoom;
        ChartImageStatus status = ChartImageStatus::Ok;
        QImage image = ChartFullImage(doc, settings, &status);
        if (status == ChartImageStatus::Ok)
            return image;
        if (status == ChartImageStatus::Empty)
            return {};
    }
    return {};
}

MadeSheet MakeSheet(SheetKind kind, DesignData &design, const PrintOptions &options, const SheetTexts &texts,
                    const ChartPrintSettings &chart)
{
    MadeSheet made;
    if (kind == SheetKind::CompositionMarlow && !options.customerEdition) {
        made.status = SheetStatus::NotThisEdition;
        return made;
    }
    if (kind == SheetKind::Course && !design.chart.elModeFlag) {
        made.status = SheetStatus::NotElMode;
        return made;
    }
    try {
        SheetPictures pictures;
        const int32_t courses = design.mainData.courses;
        if (kind == SheetKind::DesignImage) {
            std::vector<int32_t> bars;
            if (!DesignImageBars(options, design.document.BarCount(), &bars)) {
                made.status = SheetStatus::NoSuchBar;
                return made;
            }
            if (bars.empty())
                bars.push_back(-1);
            for (int32_t bar : bars) {
                pictures.charts.push_back(PrintChartImage(design.document, courses, chart, bar));
                if (pictures.charts.back().isNull()) {
                    made.status = SheetStatus::ChartTooLarge;
                    return made;
                }
            }
        } else if (kind == SheetKind::Simple || kind == SheetKind::Design) {
            pictures.charts.push_back(PrintChartImage(design.document, courses, chart));
        }
        if (SheetShowsSimulation(kind))
            pictures.simulation = PrintablePicture(design.picture);
        if (kind == SheetKind::Simple)
            pictures.logo = LogoPicture(design.metaData.logo);
        made.fields = FillSheet(kind, design, options, texts);
        made.sheet = LayoutSheet(kind, made.fields, pictures, texts);
    } catch (const std::bad_alloc &) {
        made = {};
        made.status = SheetStatus::OutOfMemory;
    }
    return made;
}

} // namespace wc
