#pragma once

#include "lapping/chartview.h"

#include <QSize>

#include <cstdint>

namespace wc {

class TexLayer;

// The design view shows the lapping chart on a screen-sized area with its own scroll bars. Its
// scrollable extent is the design's content (its needle width and the first bar's courses) multiplied
// by a factor per direction, so that small designs can be scrolled over several repeats. Only the
// visible part is ever drawn: the extent exists as scroll-bar ranges, never as a picture.

// Room the scroll bars take at the right and the bottom of the client area.
inline constexpr int32_t kDesignViewScrollBar = 16;
// Thickness of the two ruler strips laid over the bottom and the right of the view.
inline constexpr int32_t kDesignViewRulerThick = 28;

// The needle width of the content: the complete-needle count (the least common multiple of the
// threading lengths while it is automatic, else the stored count), widened by the spread of the
// lapping: hi - lo, hi and lo being the largest and smallest of 0 and every from, to and exit of every
// chain link of every bar. An automatic count that does not fit 32 bits counts as the stored one.
int64_t DesignViewNeedles(const TexLayer &doc);

// How many times the content width (in pixels) is multiplied: 8 below 128, 3 below 512, 2 below 800,
// else 1.
int32_t DesignViewHFactor(int64_t contentWidth);
// How many times the content height (in pixels) is multiplied: 2 from 512 on, else 3.
int32_t DesignViewVFactor(int64_t contentHeight);

// Everything the view derives from its cell size, its content and the screen when it is loaded.
struct DesignViewLayout
{
    int32_t cellWidth = 20;
    int32_t cellHeight = 20;
    int64_t contentWidth = 0; // cellWidth x needles
    int64_t contentHeightRaw = 0; // cellHeight x courses
    int32_t hFactor = 1;
    int32_t vFactor = 3;
    // The view: the screen less room for the frame, in whole cell widths (both directions).
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
    QSize client; // the view and the scroll bars
    // The scrollable extent: max(view, content x factor) per direction (capped so that the scroll
    // ranges fit a scroll bar).
    int64_t extentWidth = 0;
    int64_t contentHeight = 0;
    // Scroll-bar ranges; position == maximum shows the chart's bottom-right corner.
    int32_t hMax = 0;
    int32_t vMax = 0;
    bool hEnabled = false; // the view is narrower than content x hFactor
    bool vEnabled = false; // the view is lower than content x vFactor

    // The picture shown: the view less the two ruler strips, at least 1 x 1.
    QSize PictureSize() const;
    // Chart rows the extent holds (the lapping repeats upward over all of them).
    int32_t Rows() const;
};

// The layout for a chart of cellWidth x cellHeight cells, `needles` wide and `courses` high, on a
// screen of `screen` pixels. A cell size below 1 counts as 1; a screen too small for one cell still
// gets one.
DesignViewLayout DesignViewLayoutFor(int32_t cellWidth, int32_t cellHeight, int64_t needles, int64_t courses,
                                     QSize screen);

// The part of the chart the picture shows at the scroll positions (clamped into their ranges): the
// chart pixels hidden right of it are hMax - h, those hidden below it vMax - v.
ChartView DesignViewAt(const DesignViewLayout &layout, int64_t h, int64_t v);

// The ruler starts at those positions: needles from hMax - h, courses from cellHeight / 2 + vMax - v
// (course numbers sit in the middle of their rows).
int64_t DesignViewRulerStartX(const DesignViewLayout &layout, int64_t h);
int64_t DesignViewRulerStartY(const DesignViewLayout &layout, int64_t v);

} // namespace wc
