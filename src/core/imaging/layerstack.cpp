/*
 * Keeps a stack of layer pictures, one of them active, together with a lower composite of the
 * visible layers below the active one and an upper picture and mask of those above it, so painting
 * combines only three pictures. Adding a layer, changing the active layer and changing a
 * visibility all end in MakeBeforeBitmap, which drops the old composites and builds the lower one,
 * then the upper pair. A composite is either borrowed (a pointer to the one neighbouring layer's
 * own picture) or owned by the stack. BindActive wires the active picture's OnChange to
 * OnActiveImageChange. ComposeWindow reads lower, active and upper in that order, and RenderView
 * stretches the result.
 */
#include "imaging/layerstack.h"

#include "imaging/layerstack_internal.h"
#include "imaging/lmmemory_internal.h"

#include <algorithm>
#include <new>

namespace wc {

using namespace layerdetail;
using bitmapdetail::FillWhite;

namespace {

// A picture with nothing allocated counts as 0 bytes, so the constructor's Background layer adds
// nothing until it gets a picture.
int64_t PictureBytes(const TLumoraBitmap &picture)
{
    return picture.Allocated() ? picture.BlockSize() : 0;
}

// Predicts the size of a picture before it exists, from the bitmap class's line stride times the
// height.
int64_t PictureBytes(int width, int height, int bitsPerPixel)
{
    return TLumoraBitmap::BytesPerLineFor(width, bitsPerPixel) * height;
}

// What a mask fills new area with: transparent.
uint32_t TransparentFill(const TLumoraBitmap &mask)
{
    // Matches the header's convention that all bits set is transparent: index 255 for an 8-bit
    // mask, white otherwise.
    return mask.BitsPerPixel() == 8 ? (kPaletteIndexFlag | 255u) : ColourValue(255, 255, 255);
}

} // namespace

TLmLayerStack::TLmLayerStack()
{
    // The bottom layer gets no mask and no picture; binding it at once means a later Create on it
    // already reports through OnActiveImageChange.
    auto bottom = std::make_unique<TLmLayer>();
    bottom->name = QStringLiteral("Background");
    m_layers.push_back(std::move(bottom));
    m_active = 0;
    BindActive();
}

TLmLayerStack::~TLmLayerStack()
{
    // The callback and the composite pointers are cleared before any layer is destroyed, so none
    // of them points into a freed layer during teardown.
    OnActiveImageChange = nullptr;
    m_lower = m_upperImage = m_upperMask = nullptr;
    while (!m_layers.empty())
        m_layers.pop_back();
    m_ownedLower.reset();
    m_ownedUpperImage.reset();
    m_ownedUpperMask.reset();
}

TLmLayer *TLmLayerStack::Layer(int index)
{
    // An index out of range gives null instead of reaching into the vector.
    return index >= 0 && index < LayerCount() ? m_layers[size_t(index)].get() : nullptr;
}

const TLmLayer *TLmLayerStack::Layer(int index) const
{
    return index >= 0 && index < LayerCount() ? m_layers[size_t(index)].get() : nullptr;
}

TLumoraBitmap *TLmLayerStack::ActiveMask()
{
    // The bottom layer gives null even though its mask member exists, because its hasMask is 0.
    return ActiveLayer().hasMask ? &ActiveLayer().mask : nullptr;
}

const TLumoraBitmap *TLmLayerStack::ActiveMask() const
{
    return ActiveLayer().hasMask ? &ActiveLayer().mask : nullptr;
}

int64_t TLmLayerStack::PixelBytes() const
{
    int64_t total = 0;
    // Borrowed composites are not counted here, since they are layer pictures already counted in
    // this loop.
    for (const auto &layer : m_layers)
        total += PictureBytes(layer->image) + PictureBytes(layer->mask);
    for (const auto *owned : {m_ownedLower.get(), m_ownedUpperImage.get(), m_ownedUpperMask.get()}) {
        if (owned)
            total += PictureBytes(*owned);
    }
    return total;
}

void TLmLayerStack::BindActive()
{
    // The lambda reads OnActiveImageChange when it fires, so a callback assigned later still takes
    // effect.
    ActiveImage().OnChange = [this] {
        if (OnActiveImageChange)
            OnActiveImageChange();
    };
}

bool TLmLayerStack::AddLayer(const QString &name, int width, int height, int bitsPerPixel, uint32_t fillColour,
                             std::span<const RgbQuad> palette)
{
    if (LayerCount() >= kMaxLayers)
        return false;
    // A layer gets a mask unless it is the first in the stack.
    const bool withMask = !m_layers.empty();
    // An 8-bit request without a palette falls back to a 24-bit picture with a 1-bit mask.
    const bool indexed = bitsPerPixel == 8 && !palette.empty();
    const int imageBits = indexed ? 8 : 24;
    const int maskBits = indexed ? 8 : 1;
    if (!TLumoraBitmap::SizeAllowed(width, height, imageBits))
        return false;
    // The layer itself and, at most, composites of its size.
    const int64_t layerBytes
        = PictureBytes(width, height, imageBits) + (withMask ? PictureBytes(width, height, maskBits) : 0);
    // Room is kept for the layer and, at most, composites of its size. For example, a 1000 × 1000
    // 24-bit layer with a 3000-byte stride needs at least 2 × 3,000,000 bytes to fit under the cap
    // besides its mask.
    if (PixelBytes() + 2 * layerBytes > kMaxPixelBytes)
        return false;

    // On any early return or bad_alloc, the unique_ptr frees the half-built layer, so nothing is
    // added.
    try {
        auto layer = std::make_unique<TLmLayer>();
        layer->name = name;
        layer->hasMask = withMask ? 1 : 0;
        // A palette of fewer than 256 entries overwrites only the first entries and keeps the
        // stack's remaining ones.
        std::array<RgbQuad, 256> layerPalette = m_palette;
        if (indexed)
            std::copy_n(palette.begin(), std::min<size_t>(palette.size(), layerPalette.size()),
                        layerPalette.begin());
        const std::span<const RgbQuad> colours
            = indexed ? std::span<const RgbQuad>(layerPalette) : std::span<const RgbQuad>();
        if (!layer->image.Create(width, height, colours, imageBits))
            return false;
        layer->image.Fill(fillColour);
        if (withMask) {
            if (!layer->mask.Create(width, height, colours, maskBits))
                return false;
            layer->mask.Fill(TransparentFill(layer->mask));
        }
        // The stack palette is replaced only after both pictures were created, so a failed add
        // leaves it as it was.
        if (indexed)
            m_palette = layerPalette;
        m_layers.push_back(std::move(layer));
    } catch (const std::bad_alloc &) {
        return false;
    }
    // SetIndex rebuilds the composites, but its outcome does not change this result; a failed
    // rebuild leaves the layer added.
    SetIndex(LayerCount() - 1);
    return true;
}

void TLmLayerStack::SetIndex(int index)
{
    if (index == m_active || index < 0 || index >= LayerCount())
        return;
    TLumoraBitmap &next = m_layers[size_t(index)]->image;
    // The new picture's own region is dropped first, so only the region carried over from the
    // current layer survives.
    next.RemoveRegion();
    if (m_active >= 0) {
        TLumoraBitmap &current = ActiveImage();
        if (current.HasRegion())
            next.SetRegion(current.TakeRegion(false));
        // The old active picture is unhooked, so edits to a layer that is no longer active do not
        // fire OnActiveImageChange.
        current.OnChange = nullptr;
    }
    // m_active must change before BindActive and MakeBeforeBitmap, since both work from the active
    // layer.
    m_active = index;
    BindActive();
    MakeBeforeBitmap();
    if (OnActiveImageChange)
        OnActiveImageChange();
}

bool TLmLayerStack::ResizeLayer(int width, int height, uint32_t fillColour)
{
    // The first pass only checks limits and adds up bytes, so a size that fails changes no
    // picture.
    int64_t total = 0;
    const auto fits = [&](const TLumoraBitmap &picture) {
        // A picture not yet allocated is counted as 24-bit at the new size.
        const int bits = picture.Allocated() ? picture.BitsPerPixel() : 24;
        total += PictureBytes(width, height, bits);
        return TLumoraBitmap::SizeAllowed(width, height, bits);
    };
    for (const auto &layer : m_layers) {
        if (!fits(layer->image) || (layer->hasMask && !fits(layer->mask)))
            return false;
    }
    for (const auto *owned : {m_ownedLower.get(), m_ownedUpperImage.get(), m_ownedUpperMask.get()}) {
        if (owned && !fits(*owned))
            return false;
    }
    // Unlike AddLayer, no room beyond the resized pictures themselves is reserved.
    if (total > kMaxPixelBytes)
        return false;

    bool ok = true;
    try {
        for (auto &layer : m_layers) {
            // The call comes before && ok, so every picture is still resized after an earlier one
            // failed.
            ok = layer->image.ResizeCanvas(width, height, fillColour) && ok;
            if (layer->hasMask)
                ok = layer->mask.ResizeCanvas(width, height, TransparentFill(layer->mask)) && ok;
        }
        // Owned composites only get a new canvas and are not recomposed; borrowed ones are layer
        // pictures and were resized above.
        if (m_ownedLower)
            ok = m_ownedLower->ResizeCanvas(width, height, fillColour) && ok;
        if (m_ownedUpperImage)
            ok = m_ownedUpperImage->ResizeCanvas(width, height, fillColour) && ok;
        if (m_ownedUpperMask)
            ok = m_ownedUpperMask->ResizeCanvas(width, height, TransparentFill(*m_ownedUpperMask)) && ok;
    } catch (const std::bad_alloc &) {
        ok = false;
    }
    return ok;
}

void TLmLayerStack::SetVisible(int index, bool visible)
{
    TLmLayer *layer = Layer(index);
    // An unchanged visibility returns early and skips the rebuild.
    if (!layer || (layer->visible != 0) == visible)
        return;
    layer->visible = visible ? 1 : 0;
    // The rebuild and notification also happen for the active layer, because ComposeWindow checks
    // ActiveVisible.
    MakeBeforeBitmap();
    if (OnActiveImageChange)
        OnActiveImageChange();
}

void TLmLayerStack::SetBackgroundColor(uint32_t colour, std::span<const RgbQuad> palette)
{
    // Nothing is rebuilt here; the colour takes effect in the next MakeBeforeBitmap.
    m_backgroundColour = colour;
    if (!palette.empty())
        std::copy_n(palette.begin(), std::min<size_t>(palette.size(), m_palette.size()), m_palette.begin());
}

void TLmLayerStack::DropComposites()
{
    // The pointers are nulled along with the owned objects, so borrowed composites are cleared
    // too.
    m_lower = m_upperImage = m_upperMask = nullptr;
    m_ownedLower.reset();
    m_ownedUpperImage.reset();
    m_ownedUpperMask.reset();
}

bool TLmLayerStack::MakeBeforeBitmap()
{
    DropComposites();
    // With one layer there is nothing below or above to compose.
    if (LayerCount() < 2)
        return true;
    bool ok = false;
    try {
        // Upper is built after lower; if either fails, both are dropped, so painting never uses
        // only half of the composites.
        ok = BuildLower() && BuildUpper();
    } catch (const std::bad_alloc &) {
        ok = false;
    }
    if (!ok)
        DropComposites();
    return ok;
}

bool TLmLayerStack::BuildLower()
{
    const int a = m_active;
    // The bottom layer is active, so nothing lies below it.
    if (a == 0)
        return true;
    const TLmLayer &bottom = *m_layers.front();
    // Only the bottom layer lies below, so its picture is borrowed without a copy. If it is hidden
    // or has no picture, there is no lower composite.
    if (a == 1) {
        if (bottom.visible && bottom.image.Allocated())
            m_lower = &bottom.image;
        return true;
    }
    const TLumoraBitmap &active = ActiveImage();
    // The composite takes its size and depth from the active picture, so an unallocated active
    // picture gives none.
    if (!active.Allocated())
        return true;
    auto lower = std::make_unique<TLumoraBitmap>();
    if (!CreateComposite(*lower, active, m_palette, m_backgroundColour))
        return false;
    // The bottom layer is composed opaque, then layers 1 to a − 1 go on bottom-up with their
    // masks. With the active layer at index 3, that is layers 0, 1 and 2.
    if (bottom.visible && bottom.image.Allocated())
        ComposeLayer(lower->Image(), bottom.image, nullptr);
    for (int i = 1; i < a; ++i) {
        const TLmLayer &layer = *m_layers[size_t(i)];
        if (layer.visible && layer.image.Allocated())
            ComposeLayer(lower->Image(), layer.image, layer.hasMask ? &layer.mask : nullptr);
    }
    m_ownedLower = std::move(lower);
    m_lower = m_ownedLower.get();
    return true;
}

bool TLmLayerStack::BuildUpper()
{
    const int a = m_active;
    const int n = LayerCount();
    // The top layer is active, so nothing lies above it.
    if (a == n - 1)
        return true;
    // Exactly one layer lies above, so its picture and mask are borrowed.
    if (a == n - 2) {
        const TLmLayer &top = *m_layers.back();
        if (top.visible && top.image.Allocated()) {
            m_upperImage = &top.image;
            m_upperMask = top.hasMask && top.mask.Allocated() ? &top.mask : nullptr;
        }
        return true;
    }
    const TLumoraBitmap &active = ActiveImage();
    if (!active.Allocated())
        return true;
    auto image = std::make_unique<TLumoraBitmap>();
    auto mask = std::make_unique<TLumoraBitmap>();
    if (!CreateComposite(*image, active, m_palette, m_backgroundColour))
        return false;
    const int maskBits = image->BitsPerPixel() == 8 ? 8 : 1;
    if (!mask->Create(image->Width(), image->Height(),
                      maskBits == 8 ? std::span<const RgbQuad>(m_palette) : std::span<const RgbQuad>(), maskBits))
        return false;
    // The mask starts fully transparent, and each visible upper layer then makes opaque the parts
    // where that layer covers.
    mask->Fill(TransparentFill(*mask));
    for (int i = a + 1; i < n; ++i) {
        const TLmLayer &layer = *m_layers[size_t(i)];
        if (!layer.visible || !layer.image.Allocated())
            continue;
        const TLumoraBitmap *layerMask = layer.hasMask && layer.mask.Allocated() ? &layer.mask : nullptr;
        ComposeLayer(image->Image(), layer.image, layerMask);
        // A layer without a mask makes the whole upper mask opaque. After the loop, the mask is
        // transparent only where every visible upper layer is transparent.
        AndMask(mask->Image(), layerMask ? &layerMask->Image() : nullptr);
    }
    m_ownedUpperImage = std::move(image);
    m_ownedUpperMask = std::move(mask);
    m_upperImage = m_ownedUpperImage.get();
    m_upperMask = m_ownedUpperMask.get();
    return true;
}

bool TLmLayerStack::ComposeWindow(const QRect &window, QImage &out) const
{
    const TLumoraBitmap &active = ActiveImage();
    const QRect inside = window.intersected(active.Image().rect());
    // The window must lie wholly inside the active picture; a partial overlap is refused like an
    // empty one.
    if (!active.Allocated() || inside.isEmpty() || inside != window) {
        out = QImage();
        return false;
    }
    if (!PrepareWindowPicture(out, window.size(), active))
        return false;
    const int wx = window.x();
    const int wy = window.y();
    const int ww = window.width();
    const int wh = window.height();
    const TLumoraBitmap *activeMask = ActiveMask();
    const QImage *maskImage = activeMask && activeMask->Allocated() ? &activeMask->Image() : nullptr;
    if (m_lower) {
        // A lower composite smaller than the window does not reach every pixel, so the uncovered
        // ones are first made white.
        if (m_lower->Width() < wx + ww || m_lower->Height() < wy + wh)
            FillWhite(out);
        // The lower composite is copied opaque, then the active picture goes over it through the
        // active mask.
        ComposeMasked(out, 0, 0, m_lower->Image(), nullptr, wx, wy, ww, wh);
        if (ActiveVisible())
            ComposeMasked(out, 0, 0, active.Image(), maskImage, wx, wy, ww, wh);
    } else if (ActiveVisible()) {
        // With nothing below, the active picture is copied opaque over the whole window, so no
        // white fill is needed.
        ComposeMasked(out, 0, 0, active.Image(), nullptr, wx, wy, ww, wh);
    } else {
        FillWhite(out);
    }
    if (m_upperImage) {
        const QImage *upperMask = m_upperMask ? &m_upperMask->Image() : nullptr;
        // The upper pair goes over everything, transparent where its mask is white.
        ComposeMasked(out, 0, 0, m_upperImage->Image(), upperMask, wx, wy, ww, wh);
    }
    return true;
}

bool TLmLayerStack::RenderView(const LmView &view, QImage &scratch, QImage &surface) const
{
    const QRect window = view.Window();
    // An empty window fails before any composition.
    if (window.isEmpty() || !ComposeWindow(window, scratch)) {
        surface = QImage();
        return false;
    }
    // The scratch picture is exactly the window's size, so its own rect is the window to stretch.
    StretchWindow(scratch, scratch.rect(), view.DisplaySize(), view.zoomIn, view.zoomOut, surface);
    // StretchWindow leaves surface null when it cannot stretch, so the null check is the result.
    return !surface.isNull();
}

} // namespace wc
