#include "document/metadata.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace wc {
namespace {

QImage Picture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 200));
    return picture;
}

TEST(Logo, HighPicturesAreScaledTo200PixelsAndStoredAsBitmapFiles)
{
    const struct
    {
        QSize picture;
        QSize logo;
    } cases[] = {
        {{400, 300}, {266, 200}}, // width x 200 / height, integer division
        {{120, 200}, {120, 200}}, // at most 200 high: a copy
        {{30, 20}, {30, 20}},
        {{1, 1000}, {1, 200}}, // never narrower than a pixel
    };
    for (const auto &c : cases) {
        const QByteArray logo = MakeLogo(Picture(c.picture.width(), c.picture.height()));
        ASSERT_TRUE(logo.startsWith("BM")) << c.picture.width();
        // The file header's size field gives the whole length, as the design file expects.
        const auto size = qFromLittleEndian<uint32_t>(logo.constData() + 2);
        EXPECT_EQ(size, static_cast<uint32_t>(logo.size()));
        const QImage back = LogoPicture(logo);
        EXPECT_EQ(back.size(), c.logo) << c.picture.width();
        EXPECT_EQ(back.pixelColor(0, 0), QColor(10, 120, 200));
    }
    EXPECT_TRUE(MakeLogo(QImage()).isEmpty());
    EXPECT_TRUE(LogoPicture(QByteArray("BM garbage")).isNull());
}

} // namespace
} // namespace wc
