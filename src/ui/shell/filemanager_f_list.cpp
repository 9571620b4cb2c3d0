// The file manager's folder tree, drives and the listing of the design files with their previews.
#include "shell/filemanager_f.h"

#include "design/designfile.h"
#include "shell/appcontext.h"
#include "shell/filelisting.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStorageInfo>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>

namespace wc {

namespace {

// Data of the name column's items.
enum EntryRole {
    NameRole = Qt::UserRole, // the file name as it is on disk
    SizeRole, // bytes
    DateRole, // yyyymmddhhmm of the last write
    ThumbnailRole, // the preview as a pixmap, once read
};
// Data of the folder tree's lines.
enum FolderRole { PathRole = Qt::UserRole, LineRole };

// Previews are shown at the design file's own preview size; a large-view grid cell is that size
// plus 40 pixels each way, which leaves room for the caption.
const QSize kThumbnailSize(DesignFile::PreviewWidth, DesignFile::PreviewHeight);
const QSize kLargeGrid(kThumbnailSize.width() + 40, kThumbnailSize.height() + 40);
const QSize kSmallIcon(16, 16);

// Mount points that are not places for design files.
bool IsSystemVolume(const QString &root)
{
    // The first prefix that matches decides; "/run/user/1000" counts as a system volume, while a
    // volume under "/run/media/" is still offered.
    for (const char *system : {"/proc", "/sys", "/dev", "/run"})
        if (root == QLatin1String(system) || root.startsWith(QLatin1String(system) + QLatin1Char('/')))
            return !root.startsWith(QLatin1String("/run/media/"));
    return false;
}

} // namespace

bool TFileManagerForm::SetFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // An empty or non-folder path leaves the shown folder as it was and returns false.
    if (folder.isEmpty() || !info.isDir())
        return false;
    // The folder is kept absolute and cleaned, so comparisons with it (IsInside, the Listing
    // check) see one spelling of each path.
    m_folder = QDir::cleanPath(info.absoluteFilePath());
    FillFolderTree();
    m_labelDirectory->setText(QDir::toNativeSeparators(m_folder));
    FillDrives();
    // Before the window is shown only the tree, label and drive list follow the folder; once
    // shown, the listing is made again when the folder differs from the last listing.
    if (m_shown)
        Build(true);
    return true;
}

void TFileManagerForm::FillFolderTree()
{
    // m_building stays set while the tree is rebuilt, for handlers that ignore changes made while
    // it is set.
    m_building = true;
    m_directoryListBox->clear();
    // The folders from the root down to the shown one, then the shown one's subfolders.
    QStringList chain;
    // Walks up to the root and prepends each step: "/home/a" gives "/", "/home", "/home/a". It
    // also stops if cdUp fails.
    for (QDir dir(m_folder);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int line = 0;
    QTreeWidgetItem *parent = nullptr;
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto addLine = [&](QTreeWidgetItem *under, const QString &path, const QIcon &icon) {
        auto *item = under ? new QTreeWidgetItem(under) : new QTreeWidgetItem(m_directoryListBox);
        const QString name = QFileInfo(path).fileName();
        // A root has no file name, so its path is shown instead.
        item->setText(0, name.isEmpty() ? QDir::toNativeSeparators(path) : name);
        item->setIcon(0, icon);
        item->setData(0, PathRole, path);
        // Lines are numbered in the order they are made: the chain from the root gets 0 upward,
        // the shown folder last of them, then its subfolders.
        item->setData(0, LineRole, line++);
        return item;
    };
    for (const QString &path : chain) {
        // Each folder of the chain is nested under the one before, so after the loop parent is the
        // shown folder and the subfolders become its children.
        parent = addLine(parent, path, open);
        parent->setExpanded(true);
    }
    const QStringList subfolders
        = QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : subfolders)
        addLine(parent, QDir(m_folder).filePath(name), closed);
    m_directoryListBox->setCurrentItem(parent);
    // m_folderIndex keeps the shown folder's line number; parent is null only if the chain was
    // empty.
    if (parent)
        m_folderIndex = parent->data(0, LineRole).toInt();
    m_building = false;
}

void TFileManagerForm::SelectFolderLine(int line)
{
    // Searches the tree for the line with this number; when none matches, the current line is left
    // as it was.
    for (QTreeWidgetItemIterator it(m_directoryListBox); *it; ++it) {
        if ((*it)->data(0, LineRole).toInt() == line) {
            m_directoryListBox->setCurrentItem(*it);
            return;
        }
    }
}

QString TFileManagerForm::SelectedFolderLine() const
{
    const QTreeWidgetItem *line = m_directoryListBox->currentItem();
    return line ? line->data(0, PathRole).toString() : QString();
}

void TFileManagerForm::DirectoryDoubleClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString path = item->data(0, PathRole).toString();
    // In the delete and rename modes a double-clicked folder is the target of the command instead
    // of a place to go; the tree is filled again and reading resumes whatever the outcome.
    if (m_mode == ModeDelete || m_mode == ModeRename) {
        if (m_mode == ModeDelete)
            DeleteFolder(path);
        else
            RenameFolder(path);
        FillFolderTree();
        EnterMode(ModeRead);
        return;
    }
    SetFolder(path);
}

void TFileManagerForm::FillDrives()
{
    const QString root = QStorageInfo(m_folder).rootPath();
    // The volume list is read only the first time; later calls only choose the line of the shown
    // folder's volume.
    if (m_driveComboBox->count() == 0) {
        for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
            if (!volume.isValid() || !volume.isReady() || IsSystemVolume(volume.rootPath()))
                continue;
            const QString name = volume.displayName();
            const QString caption = name == volume.rootPath()
                ? QDir::toNativeSeparators(name)
                : QStringLiteral("%1  [%2]").arg(QDir::toNativeSeparators(volume.rootPath()), name);
            m_driveComboBox->addItem(caption, volume.rootPath());
        }
    }
    int index = m_driveComboBox->findData(root);
    // A volume that was skipped or not listed is added, so the shown folder's volume always has a
    // line; an empty root leaves no line chosen (index -1).
    if (index < 0 && !root.isEmpty()) {
        m_driveComboBox->addItem(QDir::toNativeSeparators(root), root);
        index = m_driveComboBox->count() - 1;
    }
    m_driveComboBox->setCurrentIndex(index);
}

void TFileManagerForm::UpdateFreeSpace()
{
    const QStorageInfo volume(m_folder);
    m_statusPanels[1]->setText(FreeSpaceText(volume.bytesAvailable(), volume.bytesTotal()));
}

void TFileManagerForm::Build(bool onlyIfChanged)
{
    // A listing is identified by folder, filter text and filter index; with onlyIfChanged an
    // unchanged one is not read again.
    const Listing now {m_folder, m_filterComboBox->currentText(), m_filterComboBox->currentIndex()};
    if (onlyIfChanged && now == m_lastListing)
        return;
    // Previews still being read belong to the old listing.
    m_job.reset();
    // Raising the generation makes every preview result still queued from an earlier listing be
    // dropped by ThumbnailRead and ThumbnailsDone.
    ++m_generation;
    // The file icon and the white blank preview are made once, on the first listing.
    if (m_designIcon.isNull()) {
        m_designIcon = style()->standardIcon(QStyle::SP_FileIcon);
        m_blankThumbnail = QPixmap(kThumbnailSize);
        m_blankThumbnail.fill(Qt::white);
    }

    m_building = true;
    m_model->removeRows(0, m_model->rowCount());
    m_entries.clear();
    m_clickedName.clear();
    // Pictures are asked for only in the large view; the cache lookup and the reading job both
    // depend on this flag.
    const bool withPicture = m_comboBoxView->currentIndex() == ViewLarge;
    std::vector<ThumbnailJob::Request> unread;
    const QFileInfoList files
        = QDir(m_folder).entryInfoList(m_masks, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files)
        AddEntry(file, &unread, withPicture);
    m_building = false;

    UpdateFreeSpace();
    m_lastListing = now;
    // Marks that this listing may lack pictures, so that switching to the large view makes the
    // listing once more with them.
    m_thumbnailsStale = true;
    m_thumbnailsRead = 0;
    m_thumbnailsAsked = static_cast<int>(unread.size());
    m_progressBar->setValue(0);
    if (unread.empty()) {
        // With nothing left to read, the signal is still sent later, from the event loop, so
        // listeners see it after Build returns, as when a job runs.
        QTimer::singleShot(0, this, &TFileManagerForm::listingComplete);
        return;
    }
    StartThumbnails(std::move(unread), withPicture);
}

void TFileManagerForm::AddEntry(const QFileInfo &file, std::vector<ThumbnailJob::Request> *unread, bool withPicture)
{
    const QString name = file.fileName();
    const QDateTime modified = file.lastModified();
    // The name item holds everything sorting needs (name, size, date, later the preview); the
    // other columns are only shown.
    auto *nameItem = new QStandardItem(name);
    nameItem->setData(name, NameRole);
    nameItem->setData(static_cast<qlonglong>(file.size()), SizeRole);
    nameItem->setData(static_cast<qlonglong>(DateKey(modified)), DateRole);
    nameItem->setIcon(withPicture ? QIcon(m_blankThumbnail) : m_designIcon);
    auto *remarkItem = new QStandardItem;
    auto *sizeItem = new QStandardItem(SizeText(file.size()));
    sizeItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *dateItem = new QStandardItem(DateText(modified));
    for (QStandardItem *item : {remarkItem, sizeItem, dateItem})
        item->setEditable(false);
    m_model->appendRow({nameItem, remarkItem, sizeItem, dateItem});
    m_entries.insert(name, nameItem);

    const QString path = file.absoluteFilePath();
    // A cached preview is shown at once only when it matches the file's path, date, size and the
    // picture flag; otherwise the file is added to the requests.
    if (const DesignThumbnail *known = m_thumbnails->Find(path, modified, file.size(), withPicture))
        ShowThumbnail(nameItem, *known);
    else
        unread->push_back({path, modified, file.size()});
}

void TFileManagerForm::StartThumbnails(std::vector<ThumbnailJob::Request> requests, bool withPicture)
{
    // Each callback carries the generation of the listing that started it.
    const int generation = m_generation;
    // Results come from the worker and are shown on the window's thread.
    auto deliver = [this, generation](int, const ThumbnailJob::Request &request, DesignThumbnail thumbnail) {
        // The worker's callbacks post the work to this window's thread; the request and the
        // preview are copied into the queued call, and the worker's leading int is not used.
        QMetaObject::invokeMethod(
            this, [this, generation, request, thumbnail] { ThumbnailRead(generation, request, thumbnail); },
            Qt::QueuedConnection);
    };
    auto finished = [this, generation] {
        QMetaObject::invokeMethod(
            this, [this, generation] { ThumbnailsDone(generation); }, Qt::QueuedConnection);
    };
    m_job = std::make_unique<ThumbnailJob>(std::move(requests), withPicture, m_context.MachineDefaultsNow(),
                                           std::move(deliver), std::move(finished));
}

void TFileManagerForm::ThumbnailRead(int generation, const ThumbnailJob::Request &request,
                                     DesignThumbnail thumbnail)
{
    if (generation != m_generation)
        return;
    // A file missing from the listing gets no display, but its preview still goes into the cache
    // and counts toward the progress.
    if (QStandardItem *item = m_entries.value(QFileInfo(request.path).fileName()))
        ShowThumbnail(item, thumbnail);
    m_thumbnails->Store(request.path, request.modified, request.size, std::move(thumbnail));
    ++m_thumbnailsRead;
    m_progressBar->setValue(ListingPercent(m_thumbnailsRead, m_thumbnailsAsked));
}

void TFileManagerForm::ThumbnailsDone(int generation)
{
    if (generation != m_generation)
        return;
    // Clearing the job makes ListingBusy false before the signal is sent.
    m_job.reset();
    m_progressBar->setValue(0);
    Q_EMIT listingComplete();
}

void TFileManagerForm::ShowThumbnail(QStandardItem *item, const DesignThumbnail &thumbnail)
{
    // The flag is restored rather than cleared, because this also runs inside Build, which keeps
    // it set for the whole listing.
    const bool building = m_building;
    m_building = true;
    if (QStandardItem *remark = m_model->item(item->row(), 1))
        remark->setText(m_context.Decode(thumbnail.remarkHead));
    if (!thumbnail.picture.isNull()) {
        const QPixmap picture = QPixmap::fromImage(thumbnail.picture);
        // The picture is kept in the item, so switching views brings it back without reading the
        // file again; the icon changes only in the large view.
        item->setData(picture, ThumbnailRole);
        if (m_comboBoxView->currentIndex() == ViewLarge)
            item->setIcon(QIcon(picture));
    }
    m_building = building;
}

void TFileManagerForm::ComboBoxViewChange(int index)
{
    // The details view is a separate tree; the other three views share one list view, and the
    // details case leaves it untouched.
    m_listView->setCurrentWidget(index == ViewDetails ? static_cast<QWidget *>(m_detailsView) : m_iconView);
    switch (index) {
    case ViewLarge:
        m_iconView->setViewMode(QListView::IconMode);
        m_iconView->setIconSize(kThumbnailSize);
        m_iconView->setGridSize(kLargeGrid);
        break;
    case ViewSmall:
        m_iconView->setViewMode(QListView::ListMode);
        m_iconView->setFlow(QListView::LeftToRight);
        m_iconView->setWrapping(true);
        m_iconView->setIconSize(kSmallIcon);
        m_iconView->setGridSize(QSize(160, 24));
        break;
    case ViewList:
        m_iconView->setViewMode(QListView::ListMode);
        m_iconView->setFlow(QListView::TopToBottom);
        m_iconView->setWrapping(true);
        m_iconView->setIconSize(kSmallIcon);
        m_iconView->setGridSize(QSize());
        break;
    default:
        break;
    }
    m_iconView->setMovement(QListView::Static);
    // The previews are read only for the large view.
    if (index == ViewLarge && m_thumbnailsStale && m_shown) {
        Build(false);
        m_thumbnailsStale = false;
    }
    ApplyViewIcons();
}

void TFileManagerForm::ApplyViewIcons()
{
    const bool large = m_comboBoxView->currentIndex() == ViewLarge;
    const bool building = m_building;
    m_building = true;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStandardItem *item = m_model->item(row, 0);
        const QVariant picture = item->data(ThumbnailRole);
        // Other views show the plain file icon; the large view shows the stored preview, or the
        // blank one until it is read.
        item->setIcon(!large ? m_designIcon
                             : QIcon(picture.isValid() ? picture.value<QPixmap>() : m_blankThumbnail));
    }
    m_building = building;
}

void TFileManagerForm::SortByColumn(int column)
{
    if (column < 0 || column >= static_cast<int>(m_sortAscending.size()))
        return;
    // Each column remembers its own direction and flips it on each call; they start false, so the
    // first sort of a column is ascending.
    const bool ascending = m_sortAscending[static_cast<size_t>(column)]
        = !m_sortAscending[static_cast<size_t>(column)];
    struct Row
    {
        FileSortKeys keys;
        QList<QStandardItem *> items;
    };
    std::vector<Row> rows;
    m_building = true;
    // The rows are taken out whole and appended back in order, because the keys live in the name
    // item's roles, not in the shown text.
    while (m_model->rowCount() > 0) {
        QList<QStandardItem *> items = m_model->takeRow(0);
        const FileSortKeys keys {items[0]->data(NameRole).toString(), items[1]->text(),
                                 items[0]->data(SizeRole).toLongLong(), items[0]->data(DateRole).toLongLong()};
        rows.push_back({keys, std::move(items)});
    }
    // A stable sort keeps rows with equal keys in their previous order.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Row &a, const Row &b) { return SortsBefore(a.keys, b.keys, column, ascending); });
    for (Row &row : rows)
        m_model->appendRow(row.items);
    m_building = false;
    m_detailsView->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

QString TFileManagerForm::EntryName(const QModelIndex &index) const
{
    // The name comes from column 0 of the row, so a press on any column yields the file name.
    const QStandardItem *item = index.isValid() ? m_model->item(index.row(), 0) : nullptr;
    return item ? item->data(NameRole).toString() : QString();
}

QStandardItem *TFileManagerForm::EntryNamed(const QString &name) const
{
    // An empty name never matches, so with no clicked entry there is no entry.
    return name.isEmpty() ? nullptr : m_entries.value(name);
}

void TFileManagerForm::EntryChosen(const QModelIndex &index)
{
    // Changes caused by rebuilding the listing are not choices of the user.
    if (m_building || !index.isValid())
        return;
    m_clickedName = EntryName(index);
    m_edit4->setText(m_clickedName);
}

bool TFileManagerForm::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the list names the entry under the mouse, or none when it hit no entry.
    if (event->type() == QEvent::MouseButtonPress
        && (watched == m_iconView->viewport() || watched == m_detailsView->viewport())) {
        const QAbstractItemView *view
            = watched == m_iconView->viewport() ? static_cast<QAbstractItemView *>(m_iconView) : m_detailsView;
        // The filter sees the press before the view does and passes it on afterward.
        const QModelIndex index = view->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (index.isValid())
            EntryChosen(index);
        else
            m_clickedName.clear();
    }
    return QDialog::eventFilter(watched, event);
}

void TFileManagerForm::EntryEdited(QStandardItem *item)
{
    // Changes to other columns, or data changes made while m_building is set (previews, icons,
    // rows moved by sorting), are not renames.
    if (m_building || !item || item->column() != 0)
        return;
    const QString old = item->data(NameRole).toString();
    const QString typed = item->text();
    if (typed == old)
        return;
    // Without the completion service a rename is not tried; the old text is put back below.
    if (completeName && RenameFile(old, typed)) {
        // The editor is still closing: the listing is made again once it is gone.
        QTimer::singleShot(0, this, [this] { Build(false); });
        return;
    }
    // Putting the old name back would otherwise come back here as another edit.
    m_building = true;
    item->setText(old);
    m_building = false;
}

} // namespace wc
