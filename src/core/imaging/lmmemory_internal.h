#pragma once

// Helpers shared by the parts of the bitmap class; not for use outside the imaging folder.

#include <QImage>
#include <QList>

#include <cstdint>

namespace wc::bitmapdetail {

// Bytes that hold the pixels of one row (no padding).
inline int64_t PixelBytes(int width, int bitsPerPixel)
{
    return (int64_t(width) * bitsPerPixel + 7) / 8;
}

// The picture format of a depth; Format_Invalid for depths the class does not keep.
QImage::Format FormatForDepth(int bitsPerPixel);

// The palette of a picture: 256 entries for 8 bits, 2 for 1 bit.
int PaletteSize(int bitsPerPixel);

// The palette entry nearest to rgb (squared distance over red, green and blue; the lowest index wins
// a tie).
int NearestIndex(const QList<QRgb> &table, QRgb rgb);

// The palette index a colour value fills with: 0x01000000 | i names index i, other values take the
// nearest entry.
int IndexForColour(const QList<QRgb> &table, uint32_t colour);

inline QRgb RgbFromColour(uint32_t colour)
{
    return qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

inline uint32_t ColourFromRgb(QRgb rgb)
{
    return uint32_t(qRed(rgb)) | (uint32_t(qGreen(rgb)) << 8) | (uint32_t(qBlue(rgb)) << 16);
}

// Converts any picture to the given depth: 24 bits as Format_BGR888 (alpha dropped), 8 and 1 bit onto
// the given palette by nearest colour, no dithering.
QImage ConvertToDepth(const QImage &image, int bitsPerPixel, const QList<QRgb> &table);

// Clips a transfer of w × h pixels from (sx, sy) of a source sw × sh onto (dx, dy) of a destination
// dw × dh. False when nothing remains.
bool ClipTransfer(int &dx, int &dy, int &sx, int &sy, int &w, int &h, int dw, int dh, int sw, int sh);

// Every pixel white: 255 bytes (an 8-bit picture: index 255, a 1-bit one: bits set).
void FillWhite(QImage &image);

// Copies columns sx .. sx + count - 1 of a 1-bit row to a destination row starting at column dx.
void CopyBits(uint8_t *dest, int dx, const uint8_t *source, int sx, int count);

} // namespace wc::bitmapdetail
