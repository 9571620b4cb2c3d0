#pragma once

#include <QColor>
#include <QImage>

namespace wc::test {

// A 24-bit picture whose every pixel differs from its neighbours, so a row or column out of place shows.
inline QImage Picture(int w, int h)
{
    QImage image(w, h, QImage::Format_BGR888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 13) % 256, (x + y) % 256));
    return image;
}

} // namespace wc::test
