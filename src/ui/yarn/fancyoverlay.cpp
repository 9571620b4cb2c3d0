/*
 * Draws the overlays that follow the mouse on a view's drawing layer, and builds the yarn windows'
 * text-only tool buttons. Each drawing clears the layer, asks the view for a painter and stops
 * when none is given. It maps picture points to canvas points with BitmapToCanvas, paints, and
 * releases the canvas.
 */
#include "yarn/fancyoverlay.h"

#include "imaging/lmimage.h"

#include <QPainter>
#include <QToolButton>

namespace wc {

namespace {

void DottedRect(QPainter &painter, const QRect &r)
{
    QPen dots(Qt::black);
    dots.setStyle(Qt::DotLine);
    painter.setPen(dots);
    // The rectangle is shrunk by one pixel on the right and bottom so that the outline stays
    // inside r, because a rectangle drawn with a one-pixel pen covers one pixel past its width and
    // height.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

void DrawDottedFrame(TLmImage &view, const QRect &rect)
{
    view.ClearCanvas();
    QPainter *painter = view.GetCanvas();
    if (!painter)
        return;
    // A QRect's bottomRight lies one pixel short of its outer edge, so adding (1, 1) before
    // mapping makes the frame enclose whole zoomed cells; a 1x1 picture rect frames one full cell.
    DottedRect(*painter,
               QRect(view.BitmapToCanvas(rect.topLeft()), view.BitmapToCanvas(rect.bottomRight() + QPoint(1, 1))));
    view.ReleaseCanvas();
}

void DrawFancyBlock(TLmImage &view, const FancyBlock &block, QPoint at)
{
    view.ClearCanvas();
    // The layer has already been cleared, so a null block leaves the overlay empty.
    if (block.IsNull())
        return;
    QPainter *painter = view.GetCanvas();
    if (!painter)
        return;
    QImage shown(block.image.size(), QImage::Format_ARGB32);
    shown.fill(Qt::transparent);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb c = block.image.pixel(x, y);
            // A pixel is copied only where the mask index is 0 and the colour is not pure white;
            // every other pixel stays transparent, so the picture below shows through.
            if (block.mask.pixelIndex(x, y) == 0 && c != qRgb(255, 255, 255))
                shown.setPixel(x, y, c);
        }
    // The target runs from at to at plus the block size in picture coordinates, so drawImage
    // scales the block to the view's zoom.
    const QRect target(view.BitmapToCanvas(at), view.BitmapToCanvas(at + QPoint(shown.width(), shown.height())));
    painter->drawImage(target, shown);
    DottedRect(*painter, target);
    view.ReleaseCanvas();
}

QToolButton *YarnToolButton(QWidget *parent, const char *name, const QString &caption, bool checkable)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setCheckable(checkable);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace wc
