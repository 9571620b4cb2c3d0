#pragma once

#include "printing/pagemodel.h"
#include "printing/sheetfields.h"

#include <QImage>

#include <cstdint>

namespace wc {

class TexLayer;
struct DesignData;
struct SheetTexts;

// How the chart prints: the zoom and width of the design window and its point-paper cell.
struct ChartPrintSettings
{
    int32_t zoom = 4;
    int32_t maxNeedles = 150;
    QImage cellPicture; // black paper when null
};

enum class SheetStatus {
    Ok,
    NotElMode, // course data of a design whose lapping was not typed in the repeat form
    NotThisEdition, // the customer edition's sheet in the standard edition
    NoSuchBar, // the design image of a bar the design does not have
    ChartTooLarge, // the design image cannot be drawn at any zoom
    OutOfMemory,
};

struct MadeSheet
{
    SheetStatus status = SheetStatus::Ok;
    SheetFields fields;
    PrintedSheet sheet; // empty unless status is Ok
};

// Whether a sheet prints the simulated picture.
bool SheetShowsSimulation(SheetKind kind);

// The whole chart of the document as printed: every course, the bars the chart shows (or only `bar`
// when it is not negative), at the window's zoom or a smaller one where the picture would be too large
// to print. Null when it cannot be drawn at any zoom.
QImage PrintChartImage(const TexLayer &document, int32_t courses, const ChartPrintSettings &chart,
                       int32_t bar = -1);

// Fills the sheet from the design and lays it out with its pictures: the simulated picture is the
// design's, the chart is drawn now. Sheets with composition or cost data bring the composition rows up
// to date first. Running out of memory is caught here and reported as a status.
MadeSheet MakeSheet(SheetKind kind, DesignData &design, const PrintOptions &options, const SheetTexts &texts,
                    const ChartPrintSettings &chart);

} // namespace wc
