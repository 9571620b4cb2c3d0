#pragma once

#include "design/designthumbnails.h"
#include "shell/messages.h"
#include "shell/stringtable.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileInfo;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QModelIndex;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QStandardItem;
class QStandardItemModel;
class QStatusBar;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace wc {

class AppContext;

// The file manager: the modal window through which designs are opened and saved, files renamed and
// moved to the trash, and folders made, renamed and moved to the trash. It lists the design files of
// one folder with their previews, remarks, sizes and dates. It knows nothing of designs itself: its
// creator hands it the services that open and save a design and complete a typed name, and it calls
// them with full paths. Every name typed into it is one plain file name inside the shown folder.
class TFileManagerForm : public QDialog
{
    Q_OBJECT
public:
    enum Mode { ModeRead = 0, ModeMerge, ModeSave, ModeSaveAs, ModeDelete, ModeMakeFolder, ModeRename };
    enum View { ViewLarge = 0, ViewSmall, ViewList, ViewDetails };

    // The thumbnails are kept in `thumbnails` when given (so the next file manager finds them), else in
    // the window's own cache.
    TFileManagerForm(AppContext &context, QWidget *parent, DesignThumbnailCache *thumbnails = nullptr);
    ~TFileManagerForm() override;

    // Services of the creator. Open and save report their own failures and tell whether they succeeded;
    // the window closes with OK only after a design was opened.
    std::function<bool(const QString &path)> openService;
    std::function<bool(const QString &path, uint8_t imageMode)> saveService;
    std::function<QString(const QString &name, uint8_t fileType)> completeName;

    // The file types offered: "description|mask|description|mask..." ("Tricot Files(*.trc)|*.trc").
    void SetFilter(const QString &filter);
    // The folder to show instead of the remembered one (where the last design was opened or saved);
    // nothing when it does not exist.
    void SetStartFolder(const QString &folder);

    Mode CurrentMode() const { return m_mode; }
    const QString &Folder() const { return m_folder; }
    // The storage of the simulated picture a save asks for: 2 compressed, 0 plain.
    uint8_t ImageMode() const;
    const QString &ClickedName() const { return m_clickedName; }
    // True while the remarks and previews of the listing are still being read.
    bool ListingBusy() const { return m_job != nullptr; }
    // Lists the folder again; with onlyIfChanged only when folder or file type changed since.
    void Build(bool onlyIfChanged);

Q_SIGNALS:
    // The remarks and previews of the listing have all been read.
    void listingComplete();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Listing
    {
        QString folder;
        QString filterText;
        int filterIndex = -1;
        friend bool operator==(const Listing &, const Listing &) = default;
    };

    // Construction and settings.
    void BuildControls();
    QWidget *BuildTopArea();
    void BuildMenus();
    void SetTexts();
    void ReadSettings();
    void WriteSettings() const;
    QString DefaultFolder() const;
    QString Text(int n, const char *fallback) const;
    QString CommonText(int n, const char *fallback) const;

    // Modes and the action row.
    void EnterMode(int mode);
    void UpdateActionButton();
    void UpdateCommandButtons();
    void SpeedButton4Click();
    void BackToRead();

    // Folders and drives.
    bool SetFolder(const QString &folder);
    void FillFolderTree();
    void FillDrives();
    QString SelectedFolderLine() const;
    void SelectFolderLine(int line);
    void DirectoryDoubleClick(QTreeWidgetItem *item);
    void UpdateFreeSpace();
    void PlaceStatusPanels();

    // The listing.
    void AddEntry(const QFileInfo &file, std::vector<ThumbnailJob::Request> *unread, bool withPicture);
    void StartThumbnails(std::vector<ThumbnailJob::Request> requests, bool withPicture);
    void ThumbnailRead(int generation, const ThumbnailJob::Request &request, DesignThumbnail thumbnail);
    void ThumbnailsDone(int generation);
    void ShowThumbnail(QStandardItem *item, const DesignThumbnail &thumbnail);
    void ComboBoxViewChange(int index);
    void ApplyViewIcons();
    void SortByColumn(int column);
    QString EntryName(const QModelIndex &index) const;
    QStandardItem *EntryNamed(const QString &name) const;
    void EntryChosen(const QModelIndex &index);
    void ListViewDblClick(const QModelIndex &index);
    void EntryEdited(QStandardItem *item);

    // Commands.
    QString FullPath(const QString &name) const;
    bool CheckName(const QString &name);
    QString CompletedName(const QString &typed) const;
    void OpenFile(const QString &name);
    void SaveByName();
    bool SaveOver(const QString &name, bool ask);
    void DeleteFile(const QString &name);
    void RenameSelected();
    bool RenameFile(const QString &from, const QString &typed);
    void MakeFolder();
    void RenameFolder(const QString &path);
    void DeleteFolder(const QString &path);
    void ListViewSaveClick();
    void ShowError();
    void ShowNotice(MessageKind kind, int n, const char *fallback, const QString &argument = {});

    AppContext &m_context;
    TStringTable m_texts;
    std::unique_ptr<DesignThumbnailCache> m_ownThumbnails;
    DesignThumbnailCache *m_thumbnails = nullptr;

    Mode m_mode = ModeRead;
    uint8_t m_fileType = 0;
    QString m_folder;
    int m_folderIndex = 0;
    QString m_clickedName;
    Listing m_lastListing;
    bool m_thumbnailsStale = true;
    std::array<bool, 4> m_sortAscending {};
    QStringList m_masks;
    bool m_building = false;
    bool m_shown = false;

    std::unique_ptr<ThumbnailJob> m_job;
    int m_generation = 0;
    int m_thumbnailsRead = 0;
    int m_thumbnailsAsked = 0;
    QHash<QString, QStandardItem *> m_entries; // by file name
    QIcon m_designIcon;
    QPixmap m_blankThumbnail;

    QTreeWidget *m_directoryListBox = nullptr;
    QSplitter *m_splitter = nullptr;
    QStackedWidget *m_listView = nullptr;
    QListView *m_iconView = nullptr;
    QTreeView *m_detailsView = nullptr;
    QStandardItemModel *m_model = nullptr;
    QLabel *m_label4 = nullptr;
    QLineEdit *m_edit4 = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QToolButton *m_speedButton4 = nullptr;
    QCheckBox *m_compress = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_labelDirectory = nullptr;
    QComboBox *m_comboBoxView = nullptr;
    QComboBox *m_driveComboBox = nullptr;
    QComboBox *m_filterComboBox = nullptr;
    QButtonGroup *m_commands = nullptr;
    std::array<QToolButton *, 8> m_commandButtons {};
    QStatusBar *m_statusBar = nullptr;
    std::array<QLabel *, 3> m_statusPanels {};
    QMenu *m_popupMenuFile = nullptr;
    QMenu *m_popupMenuDirectory = nullptr;
};

} // namespace wc
