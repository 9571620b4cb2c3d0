#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

class QPainter;

namespace wc {

// The part of a picture that a view of viewSize shows when scrolled to offset: the picture's rectangle
// that falls into the view, empty when none does.
QRect VisiblePart(const QSize &pictureSize, QPoint offset, const QSize &viewSize);

// Largest scroll offsets of a picture in a view: what the picture exceeds the view by (0 when it fits).
QSize ScrollRange(const QSize &pictureSize, const QSize &viewSize);

// Paints the visible part of the picture at the view's top left. Only those pixels are read and converted
// for the screen, so a huge picture costs no more than the view it fills.
void PaintVisiblePart(QPainter &painter, const QImage &picture, QPoint offset, const QSize &viewSize);

// The size of the whole-fabric picture of the image viewer.
inline constexpr QSize kWholeViewerSize(1800, 1500);

// The picture repeated from the top left over a picture of `size` (cut at the right and bottom edges),
// 24-bit. A null picture when the source is null or memory runs out.
QImage TiledPicture(const QImage &picture, const QSize &size);

} // namespace wc
