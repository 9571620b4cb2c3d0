#include "imaging/lmselectimage.h"

#include "imaging/layerstack.h"

namespace wc {

namespace {

// Inverts a full-width row and a full-height column of the surface through point.
void InvertCross(QImage &surface, QPoint point)
{
    if (point.y() >= 0 && point.y() < surface.height()) {
        QRgb *row = reinterpret_cast<QRgb *>(surface.scanLine(point.y()));
        for (int x = 0; x < surface.width(); ++x)
            row[x] ^= 0x00FFFFFFu;
    }
    if (point.x() >= 0 && point.x() < surface.width()) {
        for (int y = 0; y < surface.height(); ++y) {
            // The crossing pixel was inverted with the row already; inverting it twice would hide it.
            if (y == point.y())
                continue;
            reinterpret_cast<QRgb *>(surface.scanLine(y))[point.x()] ^= 0x00FFFFFFu;
        }
    }
}

} // namespace

TLmSelectImage::TLmSelectImage(QWidget *parent) : TLmImage(parent), m_image(std::make_unique<TLumoraBitmap>())
{
    m_image->OnChange = [this] { PropertyChange(); };
}

TLmSelectImage::~TLmSelectImage()
{
    m_image->OnChange = nullptr;
}

void TLmSelectImage::SetColorEnable(bool enable)
{
    if (enable == m_colorEnable)
        return;
    m_colorEnable = enable;
    update();
}

bool TLmSelectImage::RenderSurface(QImage &surface)
{
    const LmView view = View();
    const QRect window = view.Window();
    if (window.isEmpty() || !m_image->Allocated()) {
        surface = QImage();
        return false;
    }
    StretchWindow(m_image->Image(), window, view.DisplaySize(), view.zoomIn, view.zoomOut, surface);
    if (surface.isNull())
        return false;
    if (const TLmImage *parent = ParentImage()) {
        // The parent's grid, continued: its phase from the parent's position, moved by the distance
        // between the two controls.
        const QPoint shift = parent->mapToGlobal(QPoint(0, 0)) - mapToGlobal(QPoint(0, 0));
        DrawGrid(surface, view, parent->GridSettings(), parent->Position(), shift);
    } else {
        DrawGrid(surface, view, GridSettings());
    }
    RunSurfaceHook(&TLmSelectImage::OnPaintZoom, surface);
    if (CrossLineEnabled() && CrossLineVisible())
        InvertCross(surface, CrossPos());
    return true;
}

} // namespace wc
