// Yarn design files (*.yan): the reader, and the yarn image made from whatever it read (small yarns only,
// so that a run stays fast): every ply type, count, twist and segment a file can hold.
#include "yarn/yarnmake.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    wc::TYarnData yarn;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (yarn.LoadFromBytes(bytes) != wc::Status::Ok)
        return 0;
    if (yarn.dyed) {
        wc::DyedYarnImage(yarn);
        return 0;
    }
    const wc::YarnGeometry geometry = wc::ComputeYarnGeometry(yarn, yarn.version < 400);
    if (wc::CheckYarnMake(geometry) != wc::YarnMakeStatus::Ok || geometry.width > 4096
        || wc::EstimateYarnMakeBytes(geometry) > (int64_t(16) << 20))
        return 0;
    const wc::FancyLayer fancy = wc::FancyLayerFromStored(yarn.fancyImage, yarn.imageWidth);
    wc::Random random(1);
    wc::YarnImages images;
    if (wc::MakeYarnImages(yarn, random, &images, &fancy, yarn.version < 400) == wc::YarnMakeStatus::Ok)
        wc::StoreYarnImages(yarn, images, yarn.fancy == 1);
    return 0;
}
