#pragma once

#include "imaging/layerstack.h"
#include "imaging/lmimage.h"

#include <span>

class QTimer;

namespace wc {

// The layered canvas of the yarn design and yarn repeat windows: a stack of up to 99 layers
// (`TLmLayer`: a picture and, above the bottom layer, a 1-bit or 8-bit transparency mask; white is
// transparent), of which one is active. It shows all visible layers composed, at the zoom and
// position of `TLmImage`, and runs a dashed outline around the selection (the region of the active
// layer's picture, `TLumoraBitmap::SetRegion`).
//
// Typical use (the yarn windows): make the bottom picture, add a layer named "Fancy" above it, make
// the bottom layer active again, then paint into the "Fancy" layer's picture and mask:
//
//     canvas->Image()->Create(width, 100);                      // the bottom layer's picture
//     canvas->AddLayer("Fancy", width, 100, 24, 0xFFFFFF);       // transparent, becomes active
//     canvas->SetIndex(0);
//     TLmLayer *fancy = canvas->Layer(1);
//     fancy->image.FillRect(pen, x, y, x + 1, y + 1);            // paint a pixel ...
//     fancy->mask.FillRect(0, x, y, x + 1, y + 1);               // ... and make it opaque
//     canvas->Invalidate();
//
// With the bottom layer active and one layer above it, edits to the upper layer show at once; with
// more layers, call `MakeBeforeBitmap` after editing a layer that is not active. The pixel work is done
// by `TLmLayerStack` (core), which `Layers` gives for anything not forwarded here.
class TLmLayerImage : public TLmImage
{
    Q_OBJECT

public:
    explicit TLmLayerImage(QWidget *parent = nullptr);
    ~TLmLayerImage() override;

    // The active layer's picture.
    TLumoraBitmap *Image() const override { return &m_stack->ActiveImage(); }
    // The active layer's mask (none for the bottom layer) and visible flag.
    TLumoraBitmap *ActiveMask() const { return m_stack->ActiveMask(); }
    bool ActiveVisible() const { return m_stack->ActiveVisible(); }

    TLmLayerStack &Layers() { return *m_stack; }
    const TLmLayerStack &Layers() const { return *m_stack; }
    int LayerCount() const { return m_stack->LayerCount(); }
    // The active layer's index (0 at the bottom).
    int Index() const { return m_stack->ActiveIndex(); }
    // Layer index; none for an index out of range.
    TLmLayer *Layer(int index) const { return m_stack->Layer(index); }

    // Adds a layer on top, filled with fillColour (0x00BBGGRR) and entirely transparent, and makes it
    // active (see `TLmLayerStack::AddLayer`); repaints. False, with nothing added, at 99 layers, for a
    // size the bitmap class refuses or when memory runs out.
    bool AddLayer(const QString &name, int width, int height, int bitsPerPixel, uint32_t fillColour,
                  std::span<const RgbQuad> palette = {});
    // Makes another layer active, carrying the selection along; indexes out of range are ignored.
    // Call `Invalidate` when done changing layers.
    void SetIndex(int index);
    // Resizes every layer, keeping the content at the top left (new area: fillColour, masks
    // transparent); repaints. False, with nothing changed, for sizes the bitmap class refuses.
    bool ResizeLayer(int width, int height, uint32_t fillColour);
    // Shows or hides a layer; repaints.
    void SetLayerVisible(int index, bool visible);
    // Rebuilds the composites of the layers below and above the active one (after editing a layer
    // that is not active); repaints.
    bool MakeBeforeBitmap();
    // The fill colour of rebuilt composites (0x00BBGGRR) and the palette of 8-bit layers.
    void SetBackgroundColor(uint32_t colour, std::span<const RgbQuad> palette = {});

    // Kept and repainted, not drawn.
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor &color);

    // --- Selection outline ------------------------------------------------------------------------
    // Moves the dashed outline around the active layer's selection one step on (8 steps make one
    // period). Nothing happens while a painter on the active picture is out or when it has no
    // selection. The view's own timer (`OutlineTimer`, one second) calls it; windows need not.
    // onImage true draws the same outline.
    void OutlineBitmapRgn(bool onImage = false);
    int OutlinePhase() const { return m_phase; }
    // The timer that runs the outline: started with the view, one tick a second. Stop it, or change
    // its interval, as a window needs.
    QTimer *OutlineTimer() const { return m_outlineTimer; }

protected:
    bool RenderSurface(QImage &surface) override;
    void PaintOver(QPainter &painter) override;

private:
    // The outline frame around the selection in control coordinates, inside the picture area.
    QRegion OutlineFrame() const;

    std::unique_ptr<TLmLayerStack> m_stack;
    QImage m_window; // the composed picture window, kept between paints
    QColor m_borderColor;
    int m_phase = 0;
    QRegion m_drawnFrame;
    QTimer *m_outlineTimer = nullptr;
};

} // namespace wc
