#include "simulation/pictureview.h"

#include <QPainter>

#include <algorithm>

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
    painter.drawImage(part.topLeft() - offset, picture, part);
}

} // namespace wc
