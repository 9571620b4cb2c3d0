#pragma once

#include "document/texlayer.h"
#include "yarn/yarn.h"

#include <QImage>

#include <string>

namespace wc {

// A design's yarn taken from a yarn design: the yarn's image (its full yarn image, w x 100, 24-bit) becomes
// the image the simulation draws with, and the design record gives count, diameter, unit and name
// (`spec`); material, property, filaments, shades and extras are reset, the colour is the image's average.
void TakeYarnDesign(Yarn &yarn, const TYarnData &design, const QImage &image, const std::string &fileName);

// The average colour (0x00BBGGRR) of the image's pixels that are not white, each channel averaged on its
// own; white for an image without any.
int32_t AverageYarnColor(const QImage &image);

} // namespace wc
