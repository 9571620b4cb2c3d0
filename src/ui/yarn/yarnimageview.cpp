/*
 * Two widgets draw the yarn picture with its fancy layer over it. TYarnPartView shows a window of
 * the picture at the rational zoom zoomIn / zoomOut from m_position. It composes that window at
 * image resolution in ComposeWindow, scales it onto the screen, and then draws the carried block,
 * the grid, the dashed selection and the red guide lines on top. SetZoom, SetPosition and
 * resizeEvent keep the position clamped to the picture and report changes through
 * onPositionChange. TYarnFullView samples the picture pixel by pixel into a fixed band around its
 * middle row, scaled by m_scale and scrolled in dots. Neither widget owns its pictures, so the
 * pointers must stay valid while they are shown.
 */
#include "yarn/yarnimageview.h"

#include "yarn/yarnmake.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace wc {

TYarnPartView::TYarnPartView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PartImage"));
    setMouseTracking(true);
    setMinimumSize(200, 100);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The selection outline runs once a second.
    m_outlineTimer = new QTimer(this);
    // The phase steps through 0..7 once a second and is used as the dash offset. The dash pattern
    // 4 + 4 repeats every 8 pixels, so phase 8 would look the same as phase 0.
    m_outlineTimer->setInterval(1000);
    connect(m_outlineTimer, &QTimer::timeout, this, [this] {
        m_outlinePhase = (m_outlinePhase + 1) % 8;
        update();
    });
}

void TYarnPartView::SetPictures(const QImage *base, const FancyLayer *fancy)
{
    m_base = base;
    m_fancy = fancy;
    // Re-clamps the current position against the size of the new picture.
    SetPosition(m_position);
    update();
}

void TYarnPartView::SetZoom(int zoomIn, int zoomOut)
{
    // Factors below 1 are raised to 1, so the divisions in ToImage, VisibleImageSize and
    // SetPosition never divide by zero.
    zoomIn = std::max(zoomIn, 1);
    zoomOut = std::max(zoomOut, 1);
    if (zoomIn == m_zoomIn && zoomOut == m_zoomOut)
        return;
    // The image pixel at the centre stays at the centre.
    const QPoint centre = ToImage(QPoint(width() / 2, height() / 2));
    m_zoomIn = zoomIn;
    m_zoomOut = zoomOut;
    const QSize visible = VisibleImageSize();
    SetPosition(QPoint(centre.x() - visible.width() / 2, centre.y() - visible.height() / 2));
    // This notifies even when SetPosition has already notified, so a zoom change can call
    // onPositionChange twice.
    if (onPositionChange)
        onPositionChange();
    update();
}

QSize TYarnPartView::ImageSize() const
{
    return m_base && !m_base->isNull() ? m_base->size() : QSize();
}

QSize TYarnPartView::VisibleImageSize() const
{
    // Integer arithmetic drops partial pixels. For example, width 401 at zoom 3/1 gives 133 image
    // columns.
    return QSize(width() * m_zoomOut / m_zoomIn, height() * m_zoomOut / m_zoomIn);
}

void TYarnPartView::SetPosition(QPoint position)
{
    const QSize image = ImageSize();
    const QSize visible = VisibleImageSize();
    // The upper limit is the image size minus the visible size, never below 0, so a picture
    // narrower than the view stays pinned at 0. For example, image width 1000 with visible width
    // 300 gives x in [0, 700].
    int x = std::clamp(position.x(), 0, std::max(0, image.width() - std::min(image.width(), visible.width())));
    int y = std::clamp(position.y(), 0, std::max(0, image.height() - std::min(image.height(), visible.height())));
    // Rounding down to a multiple of zoomOut keeps each screen pixel aligned to a whole group of
    // image pixels. For example, at zoomOut 3, x = 700 becomes 699, which is still inside the
    // range.
    if (m_zoomOut > 1) {
        x -= x % m_zoomOut;
        y -= y % m_zoomOut;
    }
    // An unchanged position neither repaints nor notifies.
    if (QPoint(x, y) == m_position)
        return;
    m_position = QPoint(x, y);
    if (onPositionChange)
        onPositionChange();
    update();
}

void TYarnPartView::SetGrid(bool on)
{
    m_grid = on;
    update();
}

void TYarnPartView::SetSelection(const QRect &selection)
{
    // Normalising makes a rectangle dragged up or left positive. An empty selection stops the dash
    // timer so no idle repaints happen.
    m_selection = selection.normalized();
    if (m_selection.isEmpty())
        m_outlineTimer->stop();
    else if (!m_outlineTimer->isActive())
        m_outlineTimer->start();
    update();
}

void TYarnPartView::SetGuide(std::optional<int> row, std::optional<int> column)
{
    m_guideRow = row;
    m_guideColumn = column;
    update();
}

void TYarnPartView::SetCarriedBlock(const FancyBlock *block, QPoint at)
{
    // A null block, or one that reports IsNull, is stored as nullptr, and paintEvent then skips
    // it.
    m_block = block && !block->IsNull() ? block : nullptr;
    m_blockAt = at;
    update();
}

QPoint TYarnPartView::ToImage(QPoint control) const
{
    // Integer division truncates. At zoom 3/1 from position x 10, control columns 0, 1 and 2 all
    // map to image column 10.
    return QPoint(control.x() * m_zoomOut / m_zoomIn + m_position.x(),
                  control.y() * m_zoomOut / m_zoomIn + m_position.y());
}

int TYarnPartView::ToControl(int imageOffset) const
{
    // Converts widths and offsets that are already relative to m_position. At zoom 1/2 an odd
    // offset loses its half pixel.
    return imageOffset * m_zoomIn / m_zoomOut;
}

QImage TYarnPartView::ComposeWindow(const QRect &window) const
{
    // paintEvent calls this only after ImageSize found a non-empty m_base. The conversion
    // guarantees 3 bytes per pixel, which the memcpy below depends on, and the layer image is read
    // with the same 3-byte stride.
    QImage picture = m_base->copy(window);
    if (picture.format() != QImage::Format_BGR888)
        picture = picture.convertToFormat(QImage::Format_BGR888);
    if (m_fancy && !m_fancy->IsNull()) {
        // Only the part of the window inside the fancy layer is overlaid; pixels outside it keep
        // the base picture.
        const QRect fancy = window & m_fancy->image.rect();
        for (int y = fancy.top(); y <= fancy.bottom(); ++y) {
            const uchar *layer = m_fancy->image.constScanLine(y);
            const uchar *mask = m_fancy->mask.constScanLine(y);
            uchar *row = picture.scanLine(y - window.top());
            // The mask holds one bit per pixel, most significant bit first, and a clear bit means
            // the layer pixel is shown. For example, x = 10 reads bit 5 of byte 1.
            for (int x = fancy.left(); x <= fancy.right(); ++x)
                if (!((mask[x >> 3] >> (7 - (x & 7))) & 1))
                    std::memcpy(row + 3 * (x - window.left()), layer + 3 * x, 3);
        }
    }
    return picture;
}

void TYarnPartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QSize image = ImageSize();
    if (image.isEmpty())
        return;
    const QSize visible = VisibleImageSize();
    // Near the right or bottom edge only the remaining image is drawn. Trimming to a multiple of
    // zoomOut makes ToControl(w) exact; for example, w 201 at zoom 1/2 becomes 200 image pixels
    // shown on 100 screen pixels.
    int w = std::min(visible.width(), image.width() - m_position.x());
    int h = std::min(visible.height(), image.height() - m_position.y());
    if (m_zoomOut > 1) {
        w -= w % m_zoomOut;
        h -= h % m_zoomOut;
    }
    if (w <= 0 || h <= 0)
        return;
    const QRect window(m_position, QSize(w, h));
    const QRect display(0, 0, ToControl(w), ToControl(h));
    // drawImage scales the image-resolution window up or down to the display rectangle.
    painter.drawImage(display, ComposeWindow(window));

    if (m_block) {
        // The carried block: its painted pixels that are not white.
        QImage shown(m_block->image.size(), QImage::Format_ARGB32);
        shown.fill(Qt::transparent);
        for (int y = 0; y < m_block->image.height(); ++y)
            for (int x = 0; x < m_block->image.width(); ++x) {
                const QRgb c = m_block->image.pixel(x, y);
                if (m_block->mask.pixelIndex(x, y) == 0 && c != qRgb(255, 255, 255))
                    shown.setPixel(x, y, c);
            }
        // The block's image position is made relative to the view and then scaled, so the block
        // scrolls and zooms with the picture.
        const QPoint at(ToControl(m_blockAt.x() - m_position.x()), ToControl(m_blockAt.y() - m_position.y()));
        painter.drawImage(QRect(at, QSize(ToControl(shown.width()), ToControl(shown.height()))), shown);
    }

    // Grid lines between image pixels, when they lie at least 5 screen pixels apart.
    if (m_grid && m_zoomIn >= 5 * m_zoomOut) {
        painter.setPen(QColor(90, 90, 90));
        // w + 1 lines are drawn per direction, one on every pixel boundary including both outer
        // edges.
        for (int x = 0; x <= w; ++x)
            painter.drawLine(ToControl(x), 0, ToControl(x), display.height());
        for (int y = 0; y <= h; ++y)
            painter.drawLine(0, ToControl(y), display.width(), ToControl(y));
    }

    if (!m_selection.isEmpty()) {
        // The right and bottom edges sit one screen pixel before the start of the pixel after the
        // selection, so the outline covers all the screen pixels of its last image pixel. At zoom
        // 4/1 from position 0, columns 2..3 become screen x 8..15.
        const QRect r(
            QPoint(ToControl(m_selection.left() - m_position.x()), ToControl(m_selection.top() - m_position.y())),
            QPoint(ToControl(m_selection.right() + 1 - m_position.x()) - 1,
                   ToControl(m_selection.bottom() + 1 - m_position.y()) - 1));
        // A solid white rectangle goes under black dashes offset by the phase, giving moving
        // black-and-white dashes on any background.
        QPen white(Qt::white);
        painter.setPen(white);
        painter.drawRect(r);
        QPen dashes(Qt::black);
        dashes.setDashPattern({4, 4});
        dashes.setDashOffset(m_outlinePhase);
        painter.setPen(dashes);
        painter.drawRect(r);
    }

    painter.setPen(QPen(QColor(255, 0, 0)));
    if (m_guideRow) {
        // Adds half the screen size of one image pixel so the line runs through the pixel's
        // middle. For example, at zoom 6/1 the offset is 3, and when zoomed out it is 0.
        const int y = ToControl(*m_guideRow - m_position.y()) + std::max(1, ToControl(1)) / 2;
        painter.drawLine(0, y, display.width(), y);
    }
    if (m_guideColumn) {
        const int x = ToControl(*m_guideColumn - m_position.x()) + std::max(1, ToControl(1)) / 2;
        painter.drawLine(x, 0, x, display.height());
    }
}

void TYarnPartView::mousePressEvent(QMouseEvent *event)
{
    // The callbacks get the image point; the raw event is passed along so they can still read
    // buttons and modifiers.
    if (onPress)
        onPress(ToImage(event->position().toPoint()), event);
}

void TYarnPartView::mouseMoveEvent(QMouseEvent *event)
{
    if (onMove)
        onMove(ToImage(event->position().toPoint()), event);
}

void TYarnPartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (onRelease)
        onRelease(ToImage(event->position().toPoint()), event);
}

void TYarnPartView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize changes the visible size, so the position is re-clamped. onPositionChange fires on
    // every resize, even when the position stays the same.
    SetPosition(m_position);
    if (onPositionChange)
        onPositionChange();
}

TYarnFullView::TYarnFullView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FullImage"));
    setFixedSize(kWidth, kYarnBandRows);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TYarnFullView::SetPictures(const QImage *picture, const FancyLayer *fancy, double scale)
{
    m_picture = picture;
    m_fancy = fancy && !fancy->IsNull() ? fancy : nullptr;
    // A scale of zero or less falls back to 1, and the scroll is re-clamped to the new range.
    m_scale = scale > 0.0 ? scale : 1.0;
    m_scroll = std::clamp(m_scroll, 0, ScrollRange());
    update();
}

int TYarnFullView::ScrollRange() const
{
    if (!m_picture || m_picture->isNull())
        return 0;
    // The picture width divided by the scale gives the yarn length in dots. For example, a width
    // of 3000 at scale 2 is 1500 dots, so the range is 1500 − 800 = 700.
    return std::max(0, int(m_picture->width() / m_scale) - kWidth);
}

void TYarnFullView::SetScroll(int dots)
{
    m_scroll = std::clamp(dots, 0, ScrollRange());
    update();
}

void TYarnFullView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_picture || m_picture->isNull())
        return;
    // Column X shows image column trunc((X + scroll) x s); rows trunc(Y x s) around the band's middle.
    QImage shown(kWidth, kYarnBandRows, QImage::Format_BGR888);
    shown.fill(Qt::white);
    const int rows = m_picture->height();
    for (int y = 0; y < kYarnBandRows; ++y) {
        // Band rows are centred on the picture's middle row. At scale 2, the band row 10 below the
        // middle reads picture row rows/2 + 20, and rows outside the picture stay white.
        const int sy = int((y - kYarnBandRows / 2) * m_scale) + rows / 2;
        if (sy < 0 || sy >= rows)
            continue;
        const uchar *from = m_picture->constScanLine(sy);
        // The fancy layer is used only on rows it covers. Columns are checked separately for each
        // pixel against its width.
        const bool layered = m_fancy && sy < m_fancy->Height();
        const uchar *layer = layered ? m_fancy->image.constScanLine(sy) : nullptr;
        const uchar *mask = layered ? m_fancy->mask.constScanLine(sy) : nullptr;
        uchar *to = shown.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            // The product is computed in 64 bits. The first column past the picture ends the row,
            // leaving the rest white.
            const int64_t sx = int64_t((x + m_scroll) * m_scale);
            if (sx >= m_picture->width())
                break;
            // This uses the same bit rule as ComposeWindow: a clear mask bit shows the layer pixel
            // instead of the picture pixel.
            const bool painted = layered && sx < m_fancy->Width() && !((mask[sx >> 3] >> (7 - (sx & 7))) & 1);
            std::memcpy(to + 3 * x, (painted ? layer : from) + 3 * sx, 3);
        }
    }
    painter.drawImage(0, 0, shown);
}

} // namespace wc
