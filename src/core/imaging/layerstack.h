#pragma once

#include "imaging/imageview.h"
#include "imaging/lmmemory.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace wc {

// One layer of a layered picture: a picture and, for every layer but the bottom one, a transparency
// mask of the same size. Mask convention: a mask pixel with all bits set (white in a 1-bit mask,
// index 255 in an 8-bit mask) is transparent, 0 (black) is opaque. Composing a picture I with mask M
// over a picture B gives (B AND M) OR (I AND NOT M), bit by bit: B where the mask is white, I where it
// is black.
struct TLmLayer
{
    uint8_t hasMask = 0; // 0 for the bottom layer, 1 for the others
    QString name;
    uint8_t visible = 1;
    TLumoraBitmap image;
    TLumoraBitmap mask; // allocated only when hasMask is 1
};

// The data of the layered canvas of the yarn windows: a stack of layers, index 0 at the bottom, of
// which one is active, and two derived pictures that keep painting cheap however many layers there
// are: the lower composite (every visible layer below the active one) and the upper pair (every
// visible layer above it, as one picture and mask). Painting combines only lower, active and upper.
//
// The composites are rebuilt when the active layer changes, when a layer is added and when a
// visibility changes; edits to the active layer's pixels show at once. Edits to another layer's pixels
// show at once only when that layer is borrowed as a composite (it is the only visible layer next to
// the active one on its side); otherwise call `MakeBeforeBitmap` after them.
//
// Operations never throw; memory that cannot be had makes them report false.
class TLmLayerStack
{
public:
    static constexpr int kMaxLayers = 99;
    // Layers and composites together may hold at most this many bytes of pixels.
    static constexpr int64_t kMaxPixelBytes = int64_t(1) << 31;

    // One layer named "Background", without mask, visible, with no picture yet, active.
    TLmLayerStack();
    ~TLmLayerStack();
    TLmLayerStack(const TLmLayerStack &) = delete;
    TLmLayerStack &operator=(const TLmLayerStack &) = delete;

    int LayerCount() const { return int(m_layers.size()); }
    // Layer index (0 at the bottom); none for an index out of range.
    TLmLayer *Layer(int index);
    const TLmLayer *Layer(int index) const;
    int ActiveIndex() const { return m_active; }
    TLmLayer &ActiveLayer() { return *m_layers[size_t(m_active)]; }
    const TLmLayer &ActiveLayer() const { return *m_layers[size_t(m_active)]; }
    // The active layer's picture and mask (no mask for the bottom layer).
    TLumoraBitmap &ActiveImage() { return ActiveLayer().image; }
    const TLumoraBitmap &ActiveImage() const { return ActiveLayer().image; }
    TLumoraBitmap *ActiveMask();
    const TLumoraBitmap *ActiveMask() const;
    bool ActiveVisible() const { return ActiveLayer().visible != 0; }

    // Adds a layer on top and makes it active. bitsPerPixel 8 with a palette gives an 8-bit picture
    // with that palette (which becomes the stack's palette) and an 8-bit mask filled with index 255;
    // otherwise a 24-bit picture and a 1-bit mask filled with white. The picture is filled with
    // fillColour (0x00BBGGRR, or 0x01000000 | index for 8 bits), so a new layer is entirely
    // transparent. False, with nothing added, at kMaxLayers layers, for a size below 1 or beyond the
    // bitmap class's bounds, beyond kMaxPixelBytes for the whole stack, or when memory runs out.
    bool AddLayer(const QString &name, int width, int height, int bitsPerPixel, uint32_t fillColour,
                  std::span<const RgbQuad> palette = {});

    // Makes another layer active. The new layer's picture drops any region of its own and takes a
    // copy of the current active picture's region, so a selection follows from layer to layer; then
    // the composites are rebuilt. The same index or one out of range changes nothing.
    void SetIndex(int index);

    // Resizes every layer picture (new area: fillColour), every mask (new area: transparent) and the
    // owned composites, keeping the content at the top left; the composites are not rebuilt. False,
    // with nothing changed, for a size below 1, beyond the bitmap class's bounds or beyond
    // kMaxPixelBytes for the whole stack; false when memory runs out part way (layers resized so far
    // keep their new size).
    bool ResizeLayer(int width, int height, uint32_t fillColour);

    // Shows or hides a layer and rebuilds the composites; an index out of range changes nothing.
    void SetVisible(int index, bool visible);

    // The fill colour of newly built composites (0x00BBGGRR; 8-bit composites use palette entry 1) and
    // the palette of 8-bit layers (the first 256 entries given; none given keeps the palette).
    void SetBackgroundColor(uint32_t colour, std::span<const RgbQuad> palette = {});
    uint32_t BackgroundColor() const { return m_backgroundColour; }
    const std::array<RgbQuad, 256> &Palette() const { return m_palette; }

    // Rebuilds the lower composite and the upper pair from the layers. False when a composite could
    // not be made; both are then dropped and painting shows the active layer alone.
    bool MakeBeforeBitmap();

    // The composites: none when there is nothing to compose. Borrowed ones are a layer's own picture
    // (and mask), not copies.
    const TLumoraBitmap *LowerComposite() const { return m_lower; }
    bool LowerBorrowed() const { return m_lower && m_lower != m_ownedLower.get(); }
    const TLumoraBitmap *UpperImage() const { return m_upperImage; }
    const TLumoraBitmap *UpperMask() const { return m_upperMask; }
    bool UpperBorrowed() const { return m_upperImage && m_upperImage != m_ownedUpperImage.get(); }

    // Called when the active layer's picture reports a change of size or content (its `OnChange`),
    // and after the active layer changed.
    std::function<void()> OnActiveImageChange;

    // The picture at window (picture coordinates of the active layer), composed from lower composite,
    // active layer and upper pair at picture resolution, into out (resized to the window; 24 bits, or
    // 8 bits with the active picture's palette when that is 8-bit). Pixels no layer covers are white.
    // False, with out made null, when the window is empty or the active layer has no picture.
    bool ComposeWindow(const QRect &window, QImage &out) const;

    // The whole paint of a view of the stack: the window of the view composed (`ComposeWindow`, into
    // the scratch picture) and stretched nearest-pixel onto surface, which becomes the view's display
    // size in Format_RGB32. False, with surface made null, when there is nothing to paint.
    bool RenderView(const LmView &view, QImage &scratch, QImage &surface) const;

private:
    int64_t PixelBytes() const;
    void BindActive();
    void DropComposites();
    bool BuildLower();
    bool BuildUpper();

    std::vector<std::unique_ptr<TLmLayer>> m_layers;
    int m_active = -1;
    uint32_t m_backgroundColour = 0;
    std::array<RgbQuad, 256> m_palette {};
    const TLumoraBitmap *m_lower = nullptr;
    const TLumoraBitmap *m_upperImage = nullptr;
    const TLumoraBitmap *m_upperMask = nullptr;
    std::unique_ptr<TLumoraBitmap> m_ownedLower;
    std::unique_ptr<TLumoraBitmap> m_ownedUpperImage;
    std::unique_ptr<TLumoraBitmap> m_ownedUpperMask;
};

// Composes a w × h block of picture (at sx, sy) with its mask (same coordinates; none: opaque) onto
// dest at (dx, dy): dest = (dest AND mask) OR (picture AND NOT mask), bit by bit on the stored bytes.
// A 1-bit mask counts as 0 or 255 per pixel; an 8-bit mask gives its byte to every channel. A picture
// of another depth than dest is converted first (8 bits through its palette, 24 bits to the nearest
// entry of dest's palette). The block is clipped to all three pictures.
void ComposeMasked(QImage &dest, int dx, int dy, const QImage &picture, const QImage *mask, int sx, int sy, int w,
                   int h);

// Nearest-pixel stretch of the window (x, y, w, h) of a picture (24, 8 or 1 bits) onto a Format_RGB32
// surface of displaySize: display column X shows picture column x + X × zoomOut ÷ zoomIn, rows likewise
// (the mapping of `LmView::CanvasToBitmap`). The window must lie inside the picture. The surface is
// reallocated only when its size or format differs; it is made null when there is nothing to stretch.
void StretchWindow(const QImage &picture, const QRect &window, QSize displaySize, int zoomIn, int zoomOut,
                   QImage &surface);

} // namespace wc
