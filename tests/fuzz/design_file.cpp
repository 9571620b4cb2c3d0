// Design files: the container and every section reader behind it.
#include "design/designfile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Inputs are placed behind a valid container start so the section readers are reached quickly;
    // the first four bytes choose the file version. Files before version 100 (the legacy reader) have
    // no fixed section offset: their data follows the version directly.
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    int32_t version = 0;
    if (bytes.size() >= 4)
        std::memcpy(&version, bytes.constData(), 4);
    if (bytes.size() >= 4 && (version < 1 || version > 99)) {
        QByteArray file = bytes.left(4);
        file.append(QByteArray(wc::DesignFile::SectionsOffset - 4, '\0'));
        file.append(bytes.mid(4));
        bytes = file;
    }
    wc::DesignData design;
    wc::DecodeDesign(bytes, &design, wc::MachineDefaults {});
    return 0;
}
