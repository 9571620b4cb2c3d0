#pragma once

#include "colour/tclrutil.h"

#include <QColor>

namespace wc {

// A 4-byte colour value as the colour Qt paints with.
inline QColor ToQColor(const RGBQuad &c)
{
    return QColor(c.red, c.green, c.blue);
}

} // namespace wc
