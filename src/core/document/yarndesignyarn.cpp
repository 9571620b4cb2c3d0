#include "document/yarndesignyarn.h"

#include "document/documentlimits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wc {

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
    const double count = dyed
        ? 3899879.9999999995 / (3 * std::log(20.0) + 2) * std::pow(design.diameterMm * 0.05, 2)
        : double(design.totalCount);
    // Kept to what a design holds, so the design stays valid whatever the yarn design file says.
    yarn.count = std::isfinite(count) ? std::clamp(count, YarnLimits::count.lo, YarnLimits::count.hi)
                                      : YarnLimits::count.lo;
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
    yarn.image.assign(rowBytes * size_t(Yarn::ImageRows), 255);
    for (int y = 0; y < std::min(image.height(), Yarn::ImageRows); ++y)
        std::memcpy(yarn.image.data() + size_t(y) * rowBytes, image.constScanLine(y), rowBytes);
    yarn.hasImage = 1;
    yarn.color = AverageYarnColor(image);
}

} // namespace wc
