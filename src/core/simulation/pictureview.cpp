/*
 * Maps a scrolled view onto a picture and builds a tiled 24-bit copy of a picture.
 * PaintVisiblePart reads only the rectangle VisiblePart returns.
 */
#include "simulation/pictureview.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace wc {

QRect VisiblePart(const QSize &pictureSize, QPoint offset, const QSize &viewSize)
{
    return QRect(offset, viewSize).intersected(QRect(QPoint(0, 0), pictureSize));
}

QSize ScrollRange(const QSize &pictureSize, const QSize &viewSize)
{
    return {std::max(0, pictureSize.width() - viewSize.width()),
            std::max(0, pictureSize.height() - viewSize.height())};
}

void PaintVisiblePart(QPainter &painter, const QImage &picture, QPoint offset, const QSize &viewSize)
{
    if (picture.isNull())
        return;
    const QRect part = VisiblePart(picture.size(), offset, viewSize);
    if (part.isEmpty())
        return;
    // The part is drawn shifted back by the offset: with offset (-20, 0) the part starts at x 0
    // and lands at view x 20.
    painter.drawImage(part.topLeft() - offset, picture, part);
}

QImage TiledPicture(const QImage &picture, const QSize &size)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    // Three bytes per pixel, which the row copies below count on.
    const QImage source
        = picture.format() == QImage::Format_BGR888 ? picture : picture.convertToFormat(QImage::Format_BGR888);
    QImage tiled(size, QImage::Format_BGR888);
    if (source.isNull() || tiled.isNull())
        return {};
    const int sw = source.width();
    for (int y = 0; y < size.height(); ++y) {
        const uchar *src = source.constScanLine(y % source.height());
        uchar *dst = tiled.scanLine(y);
        // Each row repeats source row y % height, and the last copy is cut: width 250 from a
        // 100-wide source copies 100, 100 and 50 pixels.
        for (int x = 0; x < size.width(); x += sw)
            std::memcpy(dst + 3 * int64_t(x), src, static_cast<size_t>(3 * std::min(sw, size.width() - x)));
    }
    return tiled;
}

} // namespace wc
