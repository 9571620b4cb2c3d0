/*
 * Helpers the picture windows share: the dialog filter text, copying to the clipboard, writing a
 * picture as BMP or JPEG through TLumoraBitmap, the open dialog and a colour taken from the
 * palette window. A null picture or a missing palette window makes each helper do nothing, or
 * return false or nothing. SavePictureCommand joins the pieces: the caller's callback supplies the
 * path and the format, SavePictureFile writes the file, and the error message appears only when a
 * chosen path could not be written.
 */
#include "shell/picturecommands.h"

#include "colour/palette_f.h"

#include "imaging/lmmemory.h"
#include "shell/appcontext.h"
#include "shell/filenames.h"
#include "shell/stringtable.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>

namespace wc {

namespace {

constexpr const char *kDefaultFilter = "Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg";
// Entry of the "Message" section for a picture that could not be written.
constexpr int kWriteFailedPicture = 30;

} // namespace

QString PictureFilterText(const TStringTable &texts, int entry)
{
    const QString text = texts.Get(entry);
    return text.isEmpty() ? QString::fromLatin1(kDefaultFilter) : text;
}

void CopyPictureToClipboard(const QImage &picture)
{
    if (!picture.isNull())
        QApplication::clipboard()->setImage(picture.convertToFormat(QImage::Format_RGB888));
}

bool SavePictureFile(const QImage &picture, const QString &path, bool jpeg)
{
    if (picture.isNull())
        return false;
    const TLumoraBitmap bitmap(picture);
    return jpeg ? bitmap.SaveJpeg(path) : bitmap.SaveBmp(path);
}

void SavePictureCommand(AppContext &context, const QImage &picture,
                        const std::function<QString(bool *jpeg)> &askPath)
{
    if (picture.isNull())
        return;
    bool jpeg = false;
    const QString path = askPath(&jpeg);
    if (!path.isEmpty() && !SavePictureFile(picture, path, jpeg))
        context.ShowMessage(MessageKind::Error, kWriteFailedPicture);
}

QString AskPictureOpenPath(QWidget *parent, const QString &caption, const QString &filterText,
                           const QString &dataFolder)
{
    QDir folder(dataFolder);
    if (folder.exists(QStringLiteral("bmp")))
        folder.cd(QStringLiteral("bmp"));
    QFileDialog dialog(parent, caption, folder.path());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The text returned by DialogFilter is split on ";;", giving one name filter per entry.
    dialog.setNameFilters(DialogFilter(filterText).split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    // A dialog accepted with no file selected is treated like a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

std::optional<QColor> AskSwatchColour(AppContext &context, QPoint globalPos)
{
    TPaletteForm *palette = PaletteWindow(context);
    if (!palette || !palette->PickColor(globalPos))
        return std::nullopt;
    const RGBQuad c = palette->ForegroundRGB();
    return QColor(c.red, c.green, c.blue);
}

} // namespace wc
