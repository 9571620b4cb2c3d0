#pragma once

#include "design/designfile.h"
#include "shell/valuerange.h"

#include <optional>

namespace wc {

// The first value of a design outside the limits every reader applies (design file, JSON form and, for
// the document, undo), at the key path of the JSON form: the machine basics, the yarns, needle counts
// and the complete-needle count, the simulation settings as the windows apply them, finite reals
// everywhere, a logo that is a picture and a picture the design file can hold.
std::optional<LimitFault> DesignLimitFault(const DesignData &design);

// What the design-file reader mends instead of refusing: a real that is not a number or infinite (a
// damaged file) takes the default of its field, and machine basics outside their limits (files of
// programs that let a gauge or courses per centimetre of 0 through) take the machine defaults.
void MendDesignFileValues(DesignData &design, const MachineDefaults &defaults);

// Whether a picture of width x height pixels fits the simulated-image section of a design file. Each
// side is checked before the two are multiplied, so no size overflows.
bool PictureFitsDesignFile(int64_t width, int64_t height);

} // namespace wc
