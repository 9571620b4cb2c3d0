/*
 * Converts yarn images between stored bytes and Qt pictures, and recolours them by moving their
 * average colour. Stored bytes hold the rows back to back, each row width × 3 bytes in blue,
 * green, red order. AsBgr brings any picture to that layout before it is read. AverageYarnColor
 * and ShiftYarnColors share one rule: pure white pixels are background, so they are left out of
 * the average and never shifted. A caller takes the average first and passes it, with the chosen
 * colour, to the shift.
 */
#include "yarn/yarnarrange.h"

#include <algorithm>
#include <cstring>

namespace wc {

namespace {

QImage AsBgr(const QImage &picture)
{
    // A picture already in Format_BGR888 is returned as it is; any other is converted, so every
    // reader below can step 3 bytes a pixel.
    return picture.format() == QImage::Format_BGR888 ? picture : picture.convertToFormat(QImage::Format_BGR888);
}

bool IsWhite(const uchar *p)
{
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

uchar Clamped(int v)
{
    return uchar(std::clamp(v, 0, 255));
}

} // namespace

QImage YarnImageFromBytes(const uint8_t *bytes, int64_t size)
{
    // The last test keeps width × 3 within int, so the row size below cannot overflow. Example:
    // 600 bytes give a width of 2 and rows of 6 bytes, while 601 bytes are refused.
    if (!bytes || size <= 0 || size % kYarnImageColumnBytes != 0 || size / kYarnImageColumnBytes > INT32_MAX / 3)
        return {};
    const int width = int(size / kYarnImageColumnBytes);
    QImage picture(width, kYarnImageRows, QImage::Format_BGR888);
    if (picture.isNull())
        return {};
    const size_t rowBytes = size_t(width) * 3;
    // Scan lines of a QImage may be padded, so each row is copied on its own from offset y × width
    // × 3 of the packed bytes.
    for (int y = 0; y < kYarnImageRows; ++y)
        std::memcpy(picture.scanLine(y), bytes + size_t(y) * rowBytes, rowBytes);
    return picture;
}

std::vector<uint8_t> YarnImageBytes(const QImage &source)
{
    const QImage picture = AsBgr(source);
    if (picture.isNull())
        return {};
    const size_t rowBytes = size_t(picture.width()) * 3;
    std::vector<uint8_t> bytes(rowBytes * size_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(bytes.data() + size_t(y) * rowBytes, picture.constScanLine(y), rowBytes);
    return bytes;
}

int32_t AverageYarnColor(const QImage &source)
{
    const QImage picture = AsBgr(source);
    int64_t red = 0, green = 0, blue = 0, n = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar *row = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const uchar *p = row + 3 * x;
            if (IsWhite(p))
                continue;
            blue += p[0];
            green += p[1];
            red += p[2];
            ++n;
        }
    }
    if (n == 0)
        return 0xFFFFFF;
    // Each channel is truncated on its own, with red in the low byte. Example: non-white reds of
    // 10 and 21 average to 15.
    return int32_t(red / n) | int32_t(green / n) << 8 | int32_t(blue / n) << 16;
}

QImage ShiftYarnColors(const QImage &source, int32_t average, int32_t chosen)
{
    // copy() gives the edit a picture of its own, so writing scan lines never changes source, even
    // when AsBgr returned it unchanged.
    QImage edited = AsBgr(source).copy();
    if (edited.isNull())
        return {};
    // Example: an average red of 100 and a chosen red of 150 give dr = 50, so a pixel with red 230
    // ends at 255 after clamping and one with red 40 becomes 90.
    const int dr = (chosen & 0xFF) - (average & 0xFF);
    const int dg = (chosen >> 8 & 0xFF) - (average >> 8 & 0xFF);
    const int db = (chosen >> 16 & 0xFF) - (average >> 16 & 0xFF);
    for (int y = 0; y < edited.height(); ++y) {
        uchar *row = edited.scanLine(y);
        for (int x = 0; x < edited.width(); ++x) {
            uchar *p = row + 3 * x;
            // A pixel that the shift pushes to exactly 255, 255, 255 counts as background in any
            // later average.
            if (IsWhite(p))
                continue;
            p[0] = Clamped(p[0] + db);
            p[1] = Clamped(p[1] + dg);
            p[2] = Clamped(p[2] + dr);
        }
    }
    return edited;
}

} // namespace wc
