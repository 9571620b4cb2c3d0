#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

namespace wc {

// Yarn images as the design keeps them: 100 rows of w pixels, 3 bytes a pixel (blue, green, red), no row
// padding; w = byte size / 300. The arrangement window recolours such an image as a whole by moving its
// average colour.

inline constexpr int kYarnImageRows = 100;
inline constexpr int kYarnImageColumnBytes = 3 * kYarnImageRows;

// The picture of stored yarn-image bytes (Format_BGR888, w x 100). A null picture when the byte size is
// not a whole, non-zero number of 300-byte columns: such bytes are no yarn image.
QImage YarnImageFromBytes(const uint8_t *bytes, int64_t size);
inline QImage YarnImageFromBytes(const std::vector<uint8_t> &bytes)
{
    return YarnImageFromBytes(bytes.data(), int64_t(bytes.size()));
}
// The stored bytes of a yarn picture (any format, converted to blue, green, red without padding).
std::vector<uint8_t> YarnImageBytes(const QImage &picture);

// The average colour (0x00BBGGRR) of the picture's pixels that are not white, each channel averaged on its
// own with integer division; white for a picture without any such pixel.
int32_t AverageYarnColor(const QImage &picture);

// The recoloured picture: every pixel that is not white moves by (chosen - average) channel by channel,
// kept within 0 to 255; white pixels stay white. Colours are 0x00BBGGRR. A null picture when memory runs
// out.
QImage ShiftYarnColors(const QImage &source, int32_t average, int32_t chosen);

} // namespace wc
