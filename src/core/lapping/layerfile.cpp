/*
 * Converts between the editor's line-feed text and the CR LF bytes of a layer file in a code page,
 * and reads and writes such files. The two conversions round-trip, because the writer ends every
 * line and the reader drops one final line ending.
 */
#include "lapping/layerfile.h"

#include "shell/binaryio.h"
#include "shell/codepage.h"

#include <QFileInfo>
#include <QStringList>

namespace wc {

QByteArray LayerFileBytes(const QString &text, const CodePage &codePage)
{
    if (text.isEmpty())
        return {};
    QByteArray bytes;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const std::string encoded = codePage.Encode(line);
        bytes.append(encoded.data(), static_cast<qsizetype>(encoded.size()));
        // Text "a\nb" becomes "a\r\nb\r\n". A trailing line feed adds an empty line, so "a\n"
        // becomes "a\r\n\r\n", which reads back as "a\n".
        bytes.append("\r\n");
    }
    return bytes;
}

LayerFileStatus LayerFileText(const QByteArray &bytes, const CodePage &codePage, QString *text)
{
    if (bytes.size() > kMaxLayerFileBytes)
        return LayerFileStatus::TooLarge;
    if (bytes.contains('\0'))
        return LayerFileStatus::NotText;
    QString decoded = codePage.Decode(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    // CR LF is replaced before a lone CR; in the other order each CR LF would turn into two line
    // feeds.
    decoded.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    decoded.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (decoded.endsWith(QLatin1Char('\n')))
        decoded.chop(1);
    *text = decoded;
    return LayerFileStatus::Ok;
}

bool WriteLayerFile(const QString &path, const QString &text, const CodePage &codePage)
{
    return WriteFileAtomically(path, LayerFileBytes(text, codePage));
}

LayerFileStatus ReadLayerFile(const QString &path, const CodePage &codePage, QString *text)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return LayerFileStatus::Unreadable;
    // Checked before the file is read, so a huge file is never loaded.
    if (info.size() > kMaxLayerFileBytes)
        return LayerFileStatus::TooLarge;
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes))
        return LayerFileStatus::Unreadable;
    // LayerFileText checks the size again, this time on the bytes actually read.
    return LayerFileText(bytes, codePage, text);
}

} // namespace wc
