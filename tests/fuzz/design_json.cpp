// The JSON form of designs.
#include "design/designjson.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    wc::DesignData design;
    uint8_t mode = 0;
    QString error;
    wc::DesignFromJson(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), &design,
                       &mode, &error, wc::MachineDefaults {});
    return 0;
}
