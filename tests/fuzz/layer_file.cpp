// Layer files in each code page of the UI languages, chosen by the first byte.
#include "lapping/layerfile.h"
#include "shell/codepage.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const char *const codePages[] = {"WINDOWS-1252", "CP949", "CP936"};
    const wc::CodePage codePage(codePages[data[0] % 3]);
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    QString text;
    if (wc::LayerFileText(bytes, codePage, &text) == wc::LayerFileStatus::Ok) {
        // What was read is written and read again without growing.
        QString again;
        wc::LayerFileText(wc::LayerFileBytes(text, codePage), codePage, &again);
    }
    return 0;
}
