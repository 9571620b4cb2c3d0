/*
 * Sizes the design view window and turns its scroll-bar positions into chart views.
 * DesignViewNeedles measures how many needles the drawing spans. DesignViewLayoutFor turns that
 * and the course count into a window fitted to the screen in whole cells, stretches the content by
 * the horizontal and vertical factors and derives the scroll ranges from it. DesignViewAt and the
 * ruler starts read a position against that layout. Scroll positions run from the left and top
 * while ChartView counts hidden pixels from the right and bottom, so each is flipped against the
 * range maximum.
 */
#include "lapping/designview.h"

#include "document/texlayer.h"

#include <algorithm>
#include <limits>

namespace wc {

namespace {

constexpr int64_t kMaxScroll = std::numeric_limits<int32_t>::max();
// Room the screen keeps for the window frame and its caption.
constexpr int32_t kFrameWidth = 30;
constexpr int32_t kFrameHeight = 55;

// Whole cells of `cell` pixels that fit into `room` pixels, at least one.
int32_t WholeCells(int32_t room, int32_t cell)
{
    // A room smaller than one cell, even a negative one, still gives one cell.
    return cell * std::max(1, room / cell);
}

} // namespace

int64_t DesignViewNeedles(const TexLayer &doc)
{
    int64_t needles = doc.completeNeedles;
    if (doc.completeNeedlesAuto == 1) {
        if (const std::optional<int32_t> automatic = doc.AutomaticCompleteNeedles())
            needles = *automatic;
    }
    // Both extremes start at 0, so needle 0 is always inside the span. With 10 needles and
    // positions from -2 to 5, the result is 10 + 5 + 2 = 17.
    int64_t hi = 0;
    int64_t lo = 0;
    for (const Tex &bar : doc.bars) {
        for (const ChainLink &link : bar.chain) {
            hi = std::max<int64_t>({hi, link.from, link.to, link.exit});
            lo = std::min<int64_t>({lo, link.from, link.to, link.exit});
        }
    }
    return needles + hi - lo;
}

int32_t DesignViewHFactor(int64_t contentWidth)
{
    if (contentWidth < 128)
        return 8;
    if (contentWidth < 512)
        return 3;
    if (contentWidth < 800)
        return 2;
    return 1;
}

int32_t DesignViewVFactor(int64_t contentHeight)
{
    return contentHeight >= 512 ? 2 : 3;
}

QSize DesignViewLayout::PictureSize() const
{
    // The rulers take kDesignViewRulerThick from each side; the picture keeps at least 1 pixel.
    return {std::max(1, viewWidth - kDesignViewRulerThick), std::max(1, viewHeight - kDesignViewRulerThick)};
}

int32_t DesignViewLayout::Rows() const
{
    // Ceiling division that guards against a zero height: a content height of 45 with cells of 20
    // gives 3 rows.
    const int64_t rows = (contentHeight + cellHeight - 1) / std::max(cellHeight, 1);
    return static_cast<int32_t>(std::min<int64_t>(rows, std::numeric_limits<int32_t>::max()));
}

DesignViewLayout DesignViewLayoutFor(int32_t cellWidth, int32_t cellHeight, int64_t needles, int64_t courses,
                                     QSize screen)
{
    DesignViewLayout l;
    l.cellWidth = std::max(cellWidth, 1);
    l.cellHeight = std::max(cellHeight, 1);
    // Lapping far outside int32 is not drawn anyway; the clamp keeps every product inside int64.
    needles = std::clamp<int64_t>(needles, 0, kMaxScroll);
    courses = std::clamp<int64_t>(courses, 0, kMaxScroll);
    l.contentWidth = l.cellWidth * needles;
    l.contentHeightRaw = l.cellHeight * courses;
    // The factors are chosen from the unstretched sizes.
    l.hFactor = DesignViewHFactor(l.contentWidth);
    l.vFactor = DesignViewVFactor(l.contentHeightRaw);

    // The view is rounded to whole cell widths in both directions (the cells are square).
    l.viewWidth = WholeCells(screen.width() - kFrameWidth, l.cellWidth);
    // With a 1024x768 screen and cells of 20, the rooms 994 and 713 give a 980x700 view.
    l.viewHeight = WholeCells(screen.height() - kFrameHeight, l.cellWidth);
    l.client = QSize(l.viewWidth + kDesignViewScrollBar, l.viewHeight + kDesignViewScrollBar);

    const int64_t wideContent = l.contentWidth * l.hFactor;
    const int64_t highContent = l.contentHeightRaw * l.vFactor;
    // The extent is at least the view and at most kMaxScroll beyond it, so the casts of hMax and
    // vMax below fit int32.
    l.extentWidth = std::min<int64_t>(std::max<int64_t>(l.viewWidth, wideContent), l.viewWidth + kMaxScroll);
    l.contentHeight = std::min<int64_t>(std::max<int64_t>(l.viewHeight, highContent), l.viewHeight + kMaxScroll);
    l.hMax = static_cast<int32_t>(std::max<int64_t>(0, l.extentWidth - l.viewWidth));
    l.vMax = static_cast<int32_t>(std::max<int64_t>(0, l.contentHeight - l.viewHeight));
    // Whether a bar is enabled depends on the stretched content before the clamp.
    l.hEnabled = l.viewWidth < wideContent;
    l.vEnabled = l.viewHeight < highContent;
    return l;
}

ChartView DesignViewAt(const DesignViewLayout &layout, int64_t h, int64_t v)
{
    ChartView view;
    view.cellWidth = layout.cellWidth;
    view.cellHeight = layout.cellHeight;
    view.courses = layout.Rows();
    // Scroll-bar positions count from the left and top, while scrollX and scrollY count hidden
    // pixels from the right and bottom. With hMax 500 and h 100, scrollX is 400, and h at hMax
    // shows the right edge.
    view.scrollX = layout.hMax - std::clamp<int64_t>(h, 0, layout.hMax);
    view.scrollY = layout.vMax - std::clamp<int64_t>(v, 0, layout.vMax);
    return view;
}

int64_t DesignViewRulerStartX(const DesignViewLayout &layout, int64_t h)
{
    return layout.hMax - std::clamp<int64_t>(h, 0, layout.hMax);
}

int64_t DesignViewRulerStartY(const DesignViewLayout &layout, int64_t v)
{
    // The vertical ruler starts half a cell lower than the chart.
    return layout.cellHeight / 2 + layout.vMax - std::clamp<int64_t>(v, 0, layout.vMax);
}

} // namespace wc
