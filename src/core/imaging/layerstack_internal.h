#pragma once

// Helpers shared by the parts of the layer stack; not for use outside the imaging folder.

#include "imaging/lmmemory.h"

#include <QImage>

#include <array>

namespace wc::layerdetail {

// A composite of the active picture's size and depth (8-bit ones with the stack's palette), filled
// with the background colour (8 bits: palette entry 1). False when it cannot be made.
bool CreateComposite(TLumoraBitmap &composite, const TLumoraBitmap &active, const std::array<RgbQuad, 256> &palette,
                     uint32_t backgroundColour);

// Composes a whole layer (picture and optional mask) onto dest at (0, 0), clipped.
void ComposeLayer(QImage &dest, const TLumoraBitmap &picture, const TLumoraBitmap *mask);

// dest mask := dest AND mask, per pixel (a missing mask is opaque everywhere). A 1-bit destination
// stays transparent only where the other mask is fully transparent.
void AndMask(QImage &dest, const QImage *mask);

// Makes out a picture of size for windows of the active picture: 24 bits, or 8 bits with the active
// picture's palette. Reuses out when it already fits. False when memory runs out.
bool PrepareWindowPicture(QImage &out, QSize size, const TLumoraBitmap &active);

} // namespace wc::layerdetail
