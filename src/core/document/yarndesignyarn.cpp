/*
 * Turns a yarn design record and its picture into a design yarn, and derives the yarn's display
 * colour from that picture. TakeYarnDesign converts the picture once to 24-bit blue-green-red,
 * copies its first 100 rows into the yarn image and passes that same converted image to
 * AverageYarnColor.
 */
#include "document/yarndesignyarn.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wc {

int32_t AverageYarnColor(const QImage &picture)
{
    // Converting to BGR888 makes each pixel three bytes in blue, green, red order, the order the
    // sums below and the yarn image expect.
    const QImage image
        = picture.format() == QImage::Format_BGR888 ? picture : picture.convertToFormat(QImage::Format_BGR888);
    int64_t red = 0, green = 0, blue = 0, n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const uchar *p = row + 3 * x;
            if (p[0] == 255 && p[1] == 255 && p[2] == 255)
                continue;
            blue += p[0];
            green += p[1];
            red += p[2];
            ++n;
        }
    }
    if (n == 0)
        return 0xFFFFFF;
    // Packs the channel means as 0x00BBGGRR: pixels (B,G,R) = (0,0,200) and (100,0,0) give red
    // 100, green 0 and blue 50, so 0x00320064.
    return int32_t(red / n) | int32_t(green / n) << 8 | int32_t(blue / n) << 16;
}

void TakeYarnDesign(Yarn &yarn, const TYarnData &design, const QImage &picture, const std::string &fileName)
{
    const bool dyed = design.dyed == 1;
    yarn.extraValue = 0;
    yarn.extraWeight = 0;
    yarn.shadeA = 0.3;
    yarn.shadeB = 0.3;
    yarn.material = static_cast<uint8_t>(dyed                              ? YarnMaterial::None
                                             : IsIndirectUnit(design.unit) ? YarnMaterial::Cotton
                                                                           : YarnMaterial::Polyester);
    yarn.property = static_cast<uint8_t>(YarnProperty::None);
    yarn.filaments = 20;
    if (design.plies.size() == 1 && !design.hairEffect && design.fancy != 1 && !dyed
        && design.plies.front().yarnType == YarnNormal)
        yarn.plainYarn = 1;
    // A dyed yarn has no count of its own: the count whose diameter (20 filaments) is the drawn one.
    yarn.count = dyed ? 3899879.9999999995 / (3 * std::log(20.0) + 2) * std::pow(design.diameterMm * 0.05, 2)
                      : double(design.totalCount);
    yarn.designDiameter = design.diameterMm;
    yarn.designDpi = design.dotsPerInch;
    yarn.designUnit = design.unit;
    SetYarnText(yarn.spec, fileName);
    SetYarnText(yarn.code, {});
    SetYarnText(yarn.maker, {});
    SetYarnText(yarn.extraText2, {});
    const QImage image
        = picture.format() == QImage::Format_BGR888 ? picture : picture.convertToFormat(QImage::Format_BGR888);
    const size_t rowBytes = size_t(image.width()) * 3;
    // The image is always 100 rows of the picture's width: rows below the picture's height stay
    // white (255) and rows past 100 are dropped, so ImageWidth gives the picture's width back.
    yarn.image.assign(rowBytes * size_t(Yarn::ImageRows), 255);
    for (int y = 0; y < std::min(image.height(), Yarn::ImageRows); ++y)
        std::memcpy(yarn.image.data() + size_t(y) * rowBytes, image.constScanLine(y), rowBytes);
    yarn.hasImage = 1;
    yarn.color = AverageYarnColor(image);
}

} // namespace wc
