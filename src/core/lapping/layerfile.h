#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace wc {

class CodePage;

// Layer files (*.lay): the line-form text of one bar as the lapping editor shows it, one line per
// course, kept in the folder "layer" of the data folder. A plain text file in the code page of the UI
// language; every line ends with a carriage return and a line feed.
inline constexpr const char *kLayerFolderName = "layer";
inline constexpr const char *kLayerFileSuffix = "lay";
inline constexpr const char *kLayerFileFilter = "Layer Files(*.lay)|*.lay";
// A layer of the largest design is far below this; anything bigger is not a layer file.
inline constexpr int64_t kMaxLayerFileBytes = 4 * 1024 * 1024;

enum class LayerFileStatus {
    Ok,
    Unreadable, // the file cannot be opened or read
    NotText, // the file holds bytes no text file holds (a zero byte)
    TooLarge, // more than kMaxLayerFileBytes
};

// The bytes of a layer file for an editor text whose lines are separated by line feeds. Every line,
// the last included, ends with a carriage return and a line feed; an empty text gives an empty file.
QByteArray LayerFileBytes(const QString &text, const CodePage &codePage);
// The editor text of a layer file's bytes: lines end with CR LF, LF or CR; the ending of the last line
// does not make an empty line of its own. *text is left alone unless the status is Ok.
LayerFileStatus LayerFileText(const QByteArray &bytes, const CodePage &codePage, QString *text);

// Writes a layer file through a temporary file beside it: a failed save leaves the old file as it was.
bool WriteLayerFile(const QString &path, const QString &text, const CodePage &codePage);
LayerFileStatus ReadLayerFile(const QString &path, const CodePage &codePage, QString *text);

} // namespace wc
