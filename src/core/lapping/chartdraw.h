#pragma once

#include "lapping/chartview.h"

#include <QImage>

#include <cstdint>

namespace wc {

class TexLayer;
class TLumoraBitmap;

// Drawing of the lapping chart on a 24-bit blue-green-red picture (QImage::Format_BGR888). The same
// routines serve the chart window, the design view, printing and the command line.

// Colour of the chart cursor and selection frames.
inline constexpr QRgb kChartCursorColor = 0xFF008000;

// Draws the lapping of every bar shown on the chart (visibleInChart) over the picture, for the part of
// the chart the view shows. Exits are recomputed and thread maps rebuilt first, and the complete-needle
// count follows the threading while it is automatic.
// - A bar without repeatInChart is one lapping line at its shift, in the colour of the yarn of its first
//   thread slot.
// - A bar with repeatInChart gets one lapping line per threaded needle, in that needle's yarn; the
//   threading repeats every complete-needle count (or every threading length when that count is not
//   usable). Repeated bars are drawn under the single ones.
// - Bar k is moved one pixel right when k is odd and one pixel down when k & 2 is set.
// - Lines of black yarns invert the pixels they cover, after everything else, so they show on every
//   background.
void DrawBars(TexLayer &doc, QImage &picture, const ChartView &view);

// Draws the green frame of the cursor cell (pick modes 1 and 2) or of the rectangle selection (pick
// mode 0), half a cell to the right while halfStepPick is on; sets doc.cursorShown to whether a
// frame was drawn.
void DrawCursor(TexLayer &doc, QImage &picture, const ChartView &view);

// Background, bars and cursor of the visible chart, as the window shows it.
void RenderChart(TexLayer &doc, QImage &picture, const QImage &background, const ChartView &view,
                 bool drawCursor = true);

// The same on pictures of the bitmap class (the chart window's buffers); only 24-bit pictures are drawn
// on.
void DrawBars(TexLayer &doc, TLumoraBitmap &picture, const ChartView &view);
void DrawCursor(TexLayer &doc, TLumoraBitmap &picture, const ChartView &view);
void RenderChart(TexLayer &doc, TLumoraBitmap &picture, const TLumoraBitmap &background, const ChartView &view,
                 bool drawCursor = true);

// What a full chart picture shows.
struct ChartImageSettings
{
    int32_t zoom = 4;
    int32_t maxNeedles = kDefaultChartMaxNeedles; // width of the chart in needle spaces
    int32_t courses = 0; // rows of the chart
    int32_t firstNeedle = 0; // the needle space shown in the rightmost column (negative: right of needle 0)
    QImage cellPicture; // one point-paper cell; black paper when null
};

// The needle spaces a chart picture shows: `count` columns from `first` (the rightmost) leftward.
struct ChartNeedleRange
{
    int32_t first = 0;
    int32_t count = 0;

    friend bool operator==(const ChartNeedleRange &, const ChartNeedleRange &) = default;
};

// The fewest columns a chart picture needs to show what the design knits, from the lapping positions
// (shift included) of the bars shown on the chart, with one free column on each side.
// - Single lines (threaded false): just the span of the lapping.
// - Every bar repeated across its threading (threaded true): the span of the lapping plus whole repeats
//   of the threading (the complete-needle count, else the longest threading), so every thread of a
//   repeat is seen whole; as many repeats as give at least kMinThreadedChartNeedles columns.
// No bar on the chart gives one column at needle 0. The count never exceeds kMaxChartNeedleRange.
inline constexpr int32_t kMinThreadedChartNeedles = 12;
inline constexpr int32_t kMaxChartNeedleRange = 100000;
ChartNeedleRange ChartNeedlesInUse(TexLayer &doc, bool threaded);

enum class ChartImageStatus { Ok, Empty, TooLarge, OutOfMemory };

// The whole chart, every course, background and bars, without a cursor: the picture printed as the
// design image and written by the command line. A null picture and a status when it cannot be made.
QImage ChartFullImage(TexLayer &doc, const ChartImageSettings &settings, ChartImageStatus *status = nullptr);

} // namespace wc
