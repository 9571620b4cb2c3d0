#include "shell/childwindows.h"

#include "shell/filenames.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiSubWindow>

namespace wc {

void ToggleMinimised(QMdiSubWindow *window)
{
    if (window->isMinimized()) {
        window->showNormal();
        return;
    }
    if (!window->isVisible())
        window->show();
    window->showMinimized();
}

QString AskPictureSavePath(QWidget *parent, const QString &caption, const QString &filterText,
                           const QString &dataFolder, bool *jpeg)
{
    const QStringList filters = DialogFilter(filterText).split(QStringLiteral(";;"));
    QDir folder(dataFolder);
    if (folder.exists(QStringLiteral("bmp")))
        folder.cd(QStringLiteral("bmp"));
    QFileDialog dialog(parent, caption, folder.filePath(QStringLiteral("Noname1")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    *jpeg = filters.size() > 1 && dialog.selectedNameFilter() == filters[1];
    QString path = dialog.selectedFiles().first();
    if (*jpeg && QFileInfo(path).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0) {
        path.chop(3);
        path += QStringLiteral("jpg");
    }
    return path;
}

} // namespace wc
