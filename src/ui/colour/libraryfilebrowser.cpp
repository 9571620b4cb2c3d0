/*
 * Shows a folder's sub-folders and the files that match one pattern in two lists, and builds the
 * exclusive group of file mode buttons. SetFolder and SetPattern both call Refresh, which rebuilds
 * the two lists from disk and selects the previously selected file again if it is still listed.
 * Folder items carry their full path in a data role that the double-click handler reads. File
 * items carry only names, and FilePath joins them with the current folder before the click signals
 * are emitted.
 */
#include "colour/libraryfilebrowser.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace wc {

namespace {

// The role under which folder items store their absolute path, kept apart from the text so that
// ".." can carry the resolved parent.
constexpr int kPathRole = Qt::UserRole + 1;

} // namespace

QButtonGroup *MakeFileModeButtons(QWidget *parent, QGridLayout *grid)
{
    auto *group = new QButtonGroup(parent);
    const struct
    {
        LibraryFileMode mode;
        const char *name;
        const char *caption;
    } buttons[] = {
        {LibraryFileMode::Read, "sbRead", "Read"},        {LibraryFileMode::Save, "sbSave", "Save"},
        {LibraryFileMode::SaveAs, "sbSaveAs", "Save As"}, {LibraryFileMode::Delete, "sbDelete", "Delete"},
        {LibraryFileMode::Rename, "sbRename", "Rename"},
    };
    int i = 0;
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption), parent);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setCheckable(true);
        // Button ids are the mode values, so the group's checked id converts straight back to a
        // LibraryFileMode.
        group->addButton(button, int(b.mode));
        // Three buttons to a row: Read, Save and Save As on row 0, then Delete and Rename on row
        // 1.
        grid->addWidget(button, i / 3, i % 3);
        ++i;
    }
    group->setExclusive(true);
    group->button(int(LibraryFileMode::Read))->setChecked(true);
    return group;
}

TLibraryFileBrowser::TLibraryFileBrowser(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_folderLabel = new QLabel(this);
    m_folderLabel->setObjectName(QStringLiteral("lbDirectory"));
    m_folderLabel->setWordWrap(true);
    m_folders = new QListWidget(this);
    m_folders->setObjectName(QStringLiteral("DirectoryListBox"));
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("FileListBox"));
    layout->addWidget(m_folderLabel);
    layout->addWidget(m_folders, 1);
    // The file list gets twice the stretch of the folder list.
    layout->addWidget(m_files, 2);

    connect(m_folders, &QListWidget::itemDoubleClicked, this, &TLibraryFileBrowser::FolderDoubleClicked);
    connect(m_files, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { Q_EMIT FileClicked(FilePath(item->text())); });
    connect(m_files, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { Q_EMIT FileDoubleClicked(FilePath(item->text())); });
}

bool TLibraryFileBrowser::SetFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    // Makes the path absolute and clean, so "a/./b" and "a/b" compare equal in the change check.
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    const bool changed = clean != m_folder;
    m_folder = clean;
    // Refresh runs even when the folder is unchanged, so calling SetFolder again rereads the disk.
    // FolderChanged is emitted only when the path differs.
    Refresh();
    if (changed)
        Q_EMIT FolderChanged(m_folder);
    return true;
}

void TLibraryFileBrowser::SetPattern(const QString &pattern)
{
    m_pattern = pattern;
    Refresh();
}

void TLibraryFileBrowser::Refresh()
{
    // Captured before the lists are cleared, because clearing drops the selection.
    const QString selected = SelectedFile();
    m_folderLabel->setText(QDir::toNativeSeparators(m_folder));
    m_folders->clear();
    m_files->clear();
    // Before any folder is set, both lists stay empty.
    if (m_folder.isEmpty())
        return;
    const QDir dir(m_folder);
    // A root folder has no ".." entry; any other folder stores its cleaned parent path on it.
    if (!dir.isRoot()) {
        auto *up = new QListWidgetItem(QStringLiteral(".."), m_folders);
        up->setData(kPathRole, QDir::cleanPath(m_folder + QStringLiteral("/..")));
    }
    const QFileInfoList folders
        = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : folders) {
        auto *item = new QListWidgetItem(info.fileName(), m_folders);
        item->setData(kPathRole, info.absoluteFilePath());
    }
    const QFileInfoList files
        = dir.entryInfoList({m_pattern}, QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : files)
        m_files->addItem(info.fileName());
    SelectFile(selected);
}

QStringList TLibraryFileBrowser::FileNames() const
{
    QStringList names;
    for (int i = 0; i < m_files->count(); ++i)
        names << m_files->item(i)->text();
    return names;
}

QString TLibraryFileBrowser::FilePath(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

void TLibraryFileBrowser::SelectFile(const QString &name)
{
    // Clearing first means an unlisted name leaves nothing selected. The match here is exact,
    // unlike Lists.
    m_files->clearSelection();
    for (int i = 0; i < m_files->count(); ++i) {
        if (m_files->item(i)->text() == name) {
            m_files->setCurrentRow(i);
            return;
        }
    }
}

QString TLibraryFileBrowser::SelectedFile() const
{
    const QListWidgetItem *item = m_files->currentItem();
    // The list can keep a current item that is not selected, for example after clearSelection.
    // Only a selected item counts.
    return item && item->isSelected() ? item->text() : QString();
}

bool TLibraryFileBrowser::Lists(const QString &name) const
{
    // Both sides are lowered, so "A.UCL" matches a listed "a.ucl".
    const QString lower = name.toLower();
    for (int i = 0; i < m_files->count(); ++i)
        if (m_files->item(i)->text().toLower() == lower)
            return true;
    return false;
}

void TLibraryFileBrowser::FolderDoubleClicked(QListWidgetItem *item)
{
    const QString path = item->data(kPathRole).toString();
    // ".." is never handed to the window's action: it only goes up.
    if (item->text() != QLatin1String("..") && m_folderAction && m_folderAction(path))
        return;
    // Reached for "..", or when the action declines or is unset. SetFolder returns false and
    // leaves the lists as they are if the path is no longer a folder.
    SetFolder(path);
}

} // namespace wc
