/*
 * Forwards layer operations to an owned `TLmLayerStack` and renders the composed stack into the
 * view's surface, running the range hook, the grid and the vector hook in that order. A one-second
 * timer moves the selection outline on: each tick steps the phase and asks for the new frame and
 * the last drawn frame to be repainted from the surface. `PaintOver` then draws the frame with the
 * stripes of the current phase and remembers where it drew, so the next tick also clears that
 * spot. The stack's active-image callback captures this view, so the destructor clears it.
 */
#include "imaging/lmlayerimage.h"

#include <QPainter>
#include <QTimer>

namespace wc {

TLmLayerImage::TLmLayerImage(QWidget *parent) : TLmImage(parent), m_stack(std::make_unique<TLmLayerStack>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Switching the active layer changes the picture that `Image` returns, so the view rereads its
    // properties.
    m_stack->OnActiveImageChange = [this] { PropertyChange(); };
    // Parented to the view, so Qt deletes the timer with it.
    m_outlineTimer = new QTimer(this);
    m_outlineTimer->setObjectName(QStringLiteral("OutlineTimer"));
    m_outlineTimer->setInterval(1000);
    connect(m_outlineTimer, &QTimer::timeout, this, [this] { OutlineBitmapRgn(false); });
    m_outlineTimer->start();
}

TLmLayerImage::~TLmLayerImage()
{
    // `m_stack` is destroyed after this body runs; clearing the callback first leaves no lambda
    // holding a pointer to a view that is going away.
    m_stack->OnActiveImageChange = nullptr;
}

bool TLmLayerImage::AddLayer(const QString &name, int width, int height, int bitsPerPixel, uint32_t fillColour,
                             std::span<const RgbQuad> palette)
{
    const bool added = m_stack->AddLayer(name, width, height, bitsPerPixel, fillColour, palette);
    if (added)
        GeometryMayHaveChanged();
    return added;
}

void TLmLayerImage::SetIndex(int index)
{
    m_stack->SetIndex(index);
}

bool TLmLayerImage::ResizeLayer(int width, int height, uint32_t fillColour)
{
    const bool resized = m_stack->ResizeLayer(width, height, fillColour);
    // Runs even when the stack refused the size.
    GeometryMayHaveChanged();
    Invalidate();
    return resized;
}

void TLmLayerImage::SetLayerVisible(int index, bool visible)
{
    m_stack->SetVisible(index, visible);
}

bool TLmLayerImage::MakeBeforeBitmap()
{
    const bool made = m_stack->MakeBeforeBitmap();
    Invalidate();
    return made;
}

void TLmLayerImage::SetBackgroundColor(uint32_t colour, std::span<const RgbQuad> palette)
{
    m_stack->SetBackgroundColor(colour, palette);
}

void TLmLayerImage::SetBorderColor(const QColor &color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    update();
}

bool TLmLayerImage::RenderSurface(QImage &surface)
{
    const LmView view = View();
    // `m_window` is handed back to the stack on every paint, so the composed window carries over
    // between paints.
    if (!m_stack->RenderView(view, m_window, surface))
        return false;
    RunSurfaceHook(&TLmImage::OnPaintRange, surface);
    DrawGrid(surface, view, GridSettings());
    RunSurfaceHook(&TLmImage::OnPaintVector, surface);
    return true;
}

QRegion TLmLayerImage::OutlineFrame() const
{
    const TLumoraBitmap &active = m_stack->ActiveImage();
    if (!active.HasRegion())
        return {};
    const LmView view = View();
    // The intersection keeps the frame inside the displayed picture when the selection reaches
    // past the visible window.
    return FrameRegion(view.RegionToCanvas(active.Region())).intersected(QRect(QPoint(0, 0), view.DisplaySize()));
}

void TLmLayerImage::OutlineBitmapRgn(bool onImage)
{
    Q_UNUSED(onImage);
    const TLumoraBitmap &active = m_stack->ActiveImage();
    if (active.DcInUse() || !active.HasRegion())
        return;
    // The phase counts 0 .. kOutlinePhases - 1 and then wraps to 0.
    m_phase = (m_phase + 1) % kOutlinePhases;
    // Adding the last drawn frame also repaints the spot of an outline that has since moved or
    // shrunk.
    UpdateFromSurface(OutlineFrame() + m_drawnFrame);
}

void TLmLayerImage::PaintOver(QPainter &painter)
{
    // Stored for the next tick's repaint.
    m_drawnFrame = OutlineFrame();
    if (m_drawnFrame.isEmpty())
        return;
    // The stripes are fixed to the control, so each phase moves them one pixel along the outline.
    const QBrush stripes(OutlinePattern(m_phase));
    painter.setBrushOrigin(0, 0);
    for (const QRect &rect : m_drawnFrame)
        painter.fillRect(rect, stripes);
}

} // namespace wc
