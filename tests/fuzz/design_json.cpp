// The JSON form of designs. What the reader accepts reads the same whether it goes straight back to
// JSON or through a design file first.
#include "design/designfile.h"
#include "design/designjson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    wc::DesignData design;
    uint8_t mode = 0;
    QString error;
    if (!wc::DesignFromJson(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), &design,
                            &mode, &error, wc::MachineDefaults {}))
        return 0;

    const QByteArray json = wc::DesignToJson(design, mode);
    bool written = false;
    const QByteArray trc = wc::EncodeDesign(design, mode, &written);
    if (!written)
        return 0;
    wc::DesignData viaFile;
    if (wc::DecodeDesign(trc, &viaFile, wc::MachineDefaults {}) != wc::OpenStatus::Ok
        || wc::DesignToJson(viaFile, mode) != json)
        std::abort();
    wc::DesignData again;
    uint8_t againMode = 0;
    if (!wc::DesignFromJson(json, &again, &againMode, &error, wc::MachineDefaults {})
        || wc::DesignToJson(again, againMode) != json)
        std::abort();
    return 0;
}
