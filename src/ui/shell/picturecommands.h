#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace wc {

class AppContext;
class TStringTable;

// The picture commands the picture windows share (copy, save, the file dialogs' filter).

// The filter of the picture dialogs, from a window's language entry, or "Bitmaps (*.bmp)|*.bmp|JPEG
// Image File (*.jpg)|*.jpg" when the entry is empty.
QString PictureFilterText(const TStringTable &texts, int entry);

// A 24-bit copy of the picture on the clipboard; nothing for a null picture.
void CopyPictureToClipboard(const QImage &picture);

// Writes the picture as a Windows bitmap or a JPEG file, replacing the file only when it was written
// completely. False for a null picture or a failed write.
bool SavePictureFile(const QImage &picture, const QString &path, bool jpeg);

// The "Save" command: asks the path (empty: cancelled; jpeg set by the chosen filter), writes the
// picture and shows message 30 of the "Message" section when it could not be written.
void SavePictureCommand(AppContext &context, const QImage &picture,
                        const std::function<QString(bool *jpeg)> &askPath);

// The dialog that opens a picture: the filter text in the language files' form, starting in the "bmp"
// folder of the data folder when there is one. The chosen path, empty when cancelled.
QString AskPictureOpenPath(QWidget *parent, const QString &caption, const QString &filterText,
                           const QString &dataFolder);

// The colour of a swatch in a picture window: the palette window opens modally at the pointer and its
// foreground colour is taken when it closes with OK; nothing when cancelled (or before the program's
// windows exist).
std::optional<QColor> AskSwatchColour(AppContext &context, QPoint globalPos);

} // namespace wc
