#pragma once

#include "design/designfile.h"
#include "shell/codepage.h"

#include <QByteArray>
#include <QString>

namespace wc {

// The open JSON form of a design: one object with the records of the design file under keys named as
// their fields. Texts are decoded from (and encoded back to) the code page of the design's texts.
QByteArray DesignToJson(const DesignData &design, uint8_t imageMode, const CodePage &codePage = CodePage());

// Reads the JSON form. Missing keys take the defaults of a new design; unknown keys, wrong types and
// values out of range are refused with a message naming the key (for example
// "document.bars[1].chain[3].from: expected a whole number"). On failure *design is not touched.
bool DesignFromJson(const QByteArray &json, DesignData *design, uint8_t *imageMode, QString *error,
                    const MachineDefaults &defaults, const CodePage &codePage = CodePage());

} // namespace wc
