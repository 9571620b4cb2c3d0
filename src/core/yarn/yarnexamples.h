#pragma once

#include "yarn/yarn.h"

#include <QImage>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wc {

// Names of the built-in yarn designs: "plain" (one plain ply), "melange" (two melange plies), "rainbow"
// (a rainbow ply with hair), "dyed" (a yarn painted directly).
std::vector<std::string> YarnExampleNames();

// The built-in yarn design of that name, made with a fixed seed so that its images are always the same
// and ready to be saved; nothing for an unknown name.
std::optional<TYarnData> MakeYarnExample(std::string_view name);

// The picture of the dyed example: a band of irregular coloured flecks, width x 100.
QImage DyedExamplePicture(int width);

} // namespace wc
