// Design files: the container and every section reader behind it. What the reader accepts must be
// written and read again unchanged, in the design file and in the JSON form.
#include "design/designfile.h"
#include "design/designjson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // An input longer than the container start is a whole file (saved files are kept so). A shorter
    // one is placed behind a valid container start so the section readers are reached quickly; its
    // first four bytes choose the file version. Files before version 100 (the legacy reader) have no
    // fixed section offset: their data follows the version directly.
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    int32_t version = 0;
    if (bytes.size() >= 4)
        std::memcpy(&version, bytes.constData(), 4);
    const bool legacy = version >= 1 && version <= 99;
    if (bytes.size() >= 4 && bytes.size() <= wc::DesignFile::SectionsOffset && !legacy) {
        QByteArray file = bytes.left(4);
        file.append(QByteArray(wc::DesignFile::SectionsOffset - 4, '\0'));
        file.append(bytes.mid(4));
        bytes = file;
    }
    wc::DesignData design;
    if (wc::DecodeDesign(bytes, &design, wc::MachineDefaults {}) != wc::OpenStatus::Ok)
        return 0;

    // One design in every form: the file written from it reads back and writes the same bytes, and
    // its JSON form reads back to the same file.
    bool written = false;
    const QByteArray trc = wc::EncodeDesign(design, 0, &written);
    if (!written)
        return 0; // a picture too large to store is refused by the writer, never written short
    wc::DesignData again;
    if (wc::DecodeDesign(trc, &again, wc::MachineDefaults {}) != wc::OpenStatus::Ok
        || wc::EncodeDesign(again, 0) != trc)
        std::abort();
    wc::DesignData fromJson;
    uint8_t mode = 0;
    QString error;
    if (!wc::DesignFromJson(wc::DesignToJson(again, 0), &fromJson, &mode, &error, wc::MachineDefaults {})
        || wc::EncodeDesign(fromJson, mode) != trc)
        std::abort();
    return 0;
}
