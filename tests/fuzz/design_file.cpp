// Design files: the container and every section reader behind it.
#include "design/designfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Inputs are placed behind a valid container start so the section readers are reached quickly;
    // the first four bytes choose the file version.
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (bytes.size() >= 4) {
        QByteArray file = bytes.left(4);
        file.append(QByteArray(wc::DesignFile::SectionsOffset - 4, '\0'));
        file.append(bytes.mid(4));
        bytes = file;
    }
    wc::DesignData design;
    wc::DecodeDesign(bytes, &design, wc::MachineDefaults {});
    return 0;
}
