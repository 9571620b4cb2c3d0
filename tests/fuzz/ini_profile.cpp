// Fuzz target of the INI reader behind Environment.ini, registry.ini and the language files: any bytes
// parse, read, write back unchanged and take a new value.
#include "shell/inifile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    wc::IniFile file;
    file.Parse(bytes);
    if (file.ToBytes() != bytes)
        std::abort();
    for (const QString &section : file.Sections())
        for (const QString &key : file.Keys(section)) {
            file.ReadString(section, key);
            file.ReadInteger(section, key, 0);
        }
    file.ReadInteger(QStringLiteral("Main"), QStringLiteral("Length"), 0);
    if (file.WriteString(QStringLiteral("Main"), QStringLiteral("Bar"), QStringLiteral("3"))
        && file.ReadString(QStringLiteral("Main"), QStringLiteral("Bar")) != QLatin1String("3"))
        std::abort();
    return 0;
}
