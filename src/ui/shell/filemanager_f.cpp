// The file manager window: its controls, texts, settings and command modes.
#include "shell/filemanager_f.h"

#include "shell/appcontext.h"
#include "shell/inifile.h"
#include "shell/uitext.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wc {

namespace {

// One name serves both as the language section and as the Main.ini section of this window.
const QString kSection = QStringLiteral("FileManager");
// The default window size; the list pane also takes its starting width from it (866 - 220 = 646).
constexpr int kLayoutWidth = 866;
constexpr int kLayoutHeight = 745;
constexpr int kStatusPanel2Width = 120;

// Entries of the "FileManager" language section.
enum FileManagerText {
    TextMakeFolder = 0,
    TextFileType = 1,
    TextDirectory = 2,
    TextRead = 3,
    TextFileName = 4,
    TextFolderName = 5,
    TextLargeIcons = 6,
    TextSmallIcons = 7,
    TextList = 8,
    TextDetails = 9,
    TextColumnName = 10,
    TextColumnDate = 11,
    TextCreate = 12,
    TextCaption = 13,
    TextCompression = 14,
    TextMenuSave = 16,
    TextMenuRename = 17,
    TextMenuDelete = 18,
    TextColumnRemark = 19,
};

// Entries of the "Common" section.
enum CommonText {
    CommonRead = 19,
    CommonSave = 20,
    CommonSaveAs = 21,
    CommonDelete = 22,
    CommonRename = 23,
    CommonExit = 24,
    CommonMerge = 25,
    CommonSize = 31,
    CommonDrive = 44,
};

// One button of the command row: its object name, its mode (also its id in the button group), the
// "Common" entry of its caption or -1, and the English fallback caption.
struct CommandButton
{
    const char *name;
    int mode;
    int commonText; // -1: from the "FileManager" section
    const char *caption;
};

// The command row, left to right; the id of each button is its mode (7 for Exit).
constexpr CommandButton kCommands[] = {
    {"SpeedButtonRead", TFileManagerForm::ModeRead, CommonRead, "Read"},
    {"SpeedButtonMerge", TFileManagerForm::ModeMerge, CommonMerge, "Merge"},
    {"SpeedButtonSave", TFileManagerForm::ModeSave, CommonSave, "Save"},
    {"SpeedButtonSaveAs", TFileManagerForm::ModeSaveAs, CommonSaveAs, "Save As"},
    {"SpeedButtonDelete", TFileManagerForm::ModeDelete, CommonDelete, "Delete"},
    {"SpeedButtonRename", TFileManagerForm::ModeRename, CommonRename, "Rename"},
    {"SpeedButtonMakeFolder", TFileManagerForm::ModeMakeFolder, -1, "Make Folder"},
    {"SpeedButtonExit", 7, CommonExit, "Exit"},
};

QLabel *NamedLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

// A form given no thumbnail cache makes and owns one, so m_thumbnails is never null afterwards.
// Controls are built before menus and texts because SetTexts looks up buttons and actions by name.
// ReadSettings needs the controls, and EnterMode(ModeRead) sets the action row's texts.
TFileManagerForm::TFileManagerForm(AppContext &context, QWidget *parent, DesignThumbnailCache *thumbnails)
    : QDialog(parent), m_context(context), m_thumbnails(thumbnails)
{
    setObjectName(QStringLiteral("FileManagerForm"));
    setWindowTitle(QStringLiteral("FileManager"));
    setModal(true);
    if (!m_thumbnails) {
        m_ownThumbnails = std::make_unique<DesignThumbnailCache>();
        m_thumbnails = m_ownThumbnails.get();
    }
    m_texts = context.LoadTexts(kSection);
    BuildControls();
    BuildMenus();
    SetTexts();
    context.ApplyUiFont(this);
    ReadSettings();
    EnterMode(ModeRead);
    UpdateCommandButtons();
}

TFileManagerForm::~TFileManagerForm()
{
    // The reading of previews ends before the window's controls go.
    m_job.reset();
    // The settings are written whenever the form is destroyed, however it was closed.
    WriteSettings();
}

void TFileManagerForm::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(BuildTopArea());

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_directoryListBox = new QTreeWidget(m_splitter);
    m_directoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
    m_directoryListBox->setHeaderHidden(true);
    m_directoryListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    m_directoryListBox->setExpandsOnDoubleClick(false);

    // Four columns: name, remark, size and date, as the headers set in SetTexts.
    m_model = new QStandardItemModel(0, 4, this);
    m_listView = new QStackedWidget(m_splitter);
    m_listView->setObjectName(QStringLiteral("ListView"));
    m_iconView = new QListView(m_listView);
    m_iconView->setObjectName(QStringLiteral("ListViewIcons"));
    m_detailsView = new QTreeView(m_listView);
    m_detailsView->setObjectName(QStringLiteral("ListViewDetails"));
    m_iconView->setModel(m_model);
    m_detailsView->setModel(m_model);
    // Both views share one model and one selection model, so switching views keeps the selection;
    // for the same reason, currentChanged is connected only once, on the icon view's selection
    // model.
    m_detailsView->setSelectionModel(m_iconView->selectionModel());
    m_detailsView->setRootIsDecorated(false);
    m_detailsView->setUniformRowHeights(true);
    m_detailsView->header()->setSectionsClickable(true);
    m_detailsView->header()->setSortIndicatorShown(true);
    m_iconView->setMovement(QListView::Static);
    m_iconView->setResizeMode(QListView::Adjust);
    m_iconView->setWordWrap(true);
    for (QAbstractItemView *view : std::initializer_list<QAbstractItemView *> {m_iconView, m_detailsView}) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // Events on either view's viewport pass through this form's eventFilter.
        view->viewport()->installEventFilter(this);
        m_listView->addWidget(view);
    }
    m_splitter->addWidget(m_directoryListBox);
    m_splitter->addWidget(m_listView);
    m_splitter->setStretchFactor(1, 1);
    // The folder tree starts 220 pixels wide and the list takes the remaining 646 of the 866
    // layout width.
    m_splitter->setSizes({220, kLayoutWidth - 220});
    layout->addWidget(m_splitter, 1);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    for (size_t i = 0; i < m_statusPanels.size(); ++i) {
        m_statusPanels[i] = new QLabel(m_statusBar);
        m_statusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Panel 1 stretches into the spare width; PlaceStatusPanels sets the widths of panels 0
        // and 2.
        m_statusBar->addWidget(m_statusPanels[i], i == 1 ? 1 : 0);
    }
    layout->addWidget(m_statusBar);

    // Moving the splitter resizes panel 0 so that it follows the tree's width.
    connect(m_splitter, &QSplitter::splitterMoved, this, &TFileManagerForm::PlaceStatusPanels);
    connect(m_directoryListBox, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { DirectoryDoubleClick(item); });
    // While m_building is set, current-item changes come from refilling the tree, not from the
    // user, so m_folderIndex keeps its value.
    connect(m_directoryListBox, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && !m_building)
            m_folderIndex = item->data(0, Qt::UserRole + 1).toInt();
    });
    for (QAbstractItemView *view : std::initializer_list<QAbstractItemView *> {m_iconView, m_detailsView}) {
        connect(view, &QAbstractItemView::doubleClicked, this, &TFileManagerForm::ListViewDblClick);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &pos) { m_popupMenuFile->exec(view->viewport()->mapToGlobal(pos)); });
    }
    connect(m_iconView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { EntryChosen(current); });
    connect(m_detailsView->header(), &QHeaderView::sectionClicked, this, &TFileManagerForm::SortByColumn);
    // Fires on any item edit, renames typed in place through EditKeyPressed or SelectedClicked
    // among them.
    connect(m_model, &QStandardItemModel::itemChanged, this, &TFileManagerForm::EntryEdited);
}

QWidget *TFileManagerForm::BuildTopArea()
{
    auto *top = new QWidget(this);
    auto *rows = new QVBoxLayout(top);
    rows->setContentsMargins(0, 0, 0, 0);

    // The action row: what the current mode does with the name in the name box.
    auto *action = new QHBoxLayout;
    m_label4 = NamedLabel("Label4", QString(), top);
    m_edit4 = new QLineEdit(top);
    m_edit4->setObjectName(QStringLiteral("Edit4"));
    m_progressBar = new QProgressBar(top);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    // The bar shows a percentage from 0 to 100.
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setFixedWidth(150);
    m_speedButton4 = new QToolButton(top);
    m_speedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    m_speedButton4->setMinimumWidth(90);
    m_compress = new QCheckBox(QStringLiteral("Compression"), top);
    m_compress->setObjectName(QStringLiteral("CompressCheckBox"));
    action->addWidget(m_label4);
    action->addWidget(m_edit4, 1);
    action->addSpacing(5);
    action->addWidget(m_progressBar);
    action->addSpacing(5);
    action->addWidget(m_speedButton4);
    action->addWidget(m_compress);
    rows->addLayout(action);

    auto *folderRow = new QHBoxLayout;
    m_label3 = NamedLabel("Label3", QStringLiteral("Directory:"), top);
    m_labelDirectory = NamedLabel("LabelDirectory", QString(), top);
    m_labelDirectory->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_comboBoxView = new QComboBox(top);
    m_comboBoxView->setObjectName(QStringLiteral("ComboBoxView"));
    folderRow->addWidget(m_label3);
    folderRow->addWidget(m_labelDirectory, 1);
    folderRow->addSpacing(20);
    folderRow->addWidget(m_comboBoxView);
    rows->addLayout(folderRow);

    auto *driveRow = new QHBoxLayout;
    m_label1 = NamedLabel("Label1", QStringLiteral("Drive:"), top);
    m_driveComboBox = new QComboBox(top);
    m_driveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
    m_label2 = NamedLabel("Label2", QStringLiteral("File Type:"), top);
    m_filterComboBox = new QComboBox(top);
    m_filterComboBox->setObjectName(QStringLiteral("FilterComboBox"));
    driveRow->addWidget(m_label1);
    driveRow->addWidget(m_driveComboBox, 1);
    driveRow->addSpacing(20);
    driveRow->addWidget(m_label2);
    driveRow->addWidget(m_filterComboBox, 1);
    rows->addLayout(driveRow);

    // Eight grouped toggle buttons sharing the row in equal widths.
    auto *commandRow = new QHBoxLayout;
    commandRow->setSpacing(2);
    m_commands = new QButtonGroup(this);
    m_commands->setExclusive(true);
    for (size_t i = 0; i < std::size(kCommands); ++i) {
        auto *button = new QToolButton(top);
        button->setObjectName(QString::fromLatin1(kCommands[i].name));
        button->setText(QString::fromLatin1(kCommands[i].caption));
        // Exit is not checkable, so clicking it never takes the checked state away from the
        // current mode's button.
        button->setCheckable(kCommands[i].mode != 7);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_commands->addButton(button, kCommands[i].mode);
        m_commandButtons[i] = button;
        commandRow->addWidget(button, 1);
    }
    // Read starts checked; EnterMode(ModeRead) in the constructor checks it as well.
    m_commandButtons[0]->setChecked(true);
    rows->addLayout(commandRow);

    connect(m_edit4, &QLineEdit::textChanged, this, &TFileManagerForm::UpdateActionButton);
    // Return acts only when the action button is enabled, that is, when the name box holds text
    // and the mode is not Merge.
    connect(m_edit4, &QLineEdit::returnPressed, this, [this] {
        if (m_speedButton4->isEnabled())
            m_speedButton4->click();
    });
    connect(m_speedButton4, &QToolButton::clicked, this, &TFileManagerForm::SpeedButton4Click);
    connect(m_commands, &QButtonGroup::idClicked, this, [this](int id) {
        // Exit closes the dialog as cancelled instead of entering a mode.
        if (id == 7) {
            reject();
            return;
        }
        EnterMode(id);
        // Modes that need a typed name put the cursor in the name box.
        if (id == ModeSaveAs || id == ModeMakeFolder || id == ModeRename)
            m_edit4->setFocus();
    });
    connect(m_comboBoxView, &QComboBox::activated, this, &TFileManagerForm::ComboBoxViewChange);
    connect(m_driveComboBox, &QComboBox::activated, this, [this](int index) {
        // Each drive item carries its root path; an item without one changes nothing.
        const QString root = m_driveComboBox->itemData(index).toString();
        if (!root.isEmpty())
            SetFolder(root);
    });
    connect(m_filterComboBox, &QComboBox::activated, this, [this](int index) {
        // The item data is the mask list built by SetFilter; the thumbnails are marked stale
        // before the list is rebuilt with the new masks.
        m_masks = m_filterComboBox->itemData(index).toStringList();
        m_thumbnailsStale = true;
        Build(true);
    });
    return top;
}

void TFileManagerForm::BuildMenus()
{
    m_popupMenuFile = new QMenu(this);
    m_popupMenuFile->setObjectName(QStringLiteral("PopupMenuFile"));
    auto item = [](QMenu *menu, const char *name, const char *caption) {
        QAction *action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    connect(item(m_popupMenuFile, "ListViewSave", "Save"), &QAction::triggered, this,
            &TFileManagerForm::ListViewSaveClick);
    connect(item(m_popupMenuFile, "ListViewDelete", "Delete"), &QAction::triggered, this, [this] {
        // Deletes the entry last clicked, then rebuilds the list and returns to Read mode.
        DeleteFile(m_clickedName);
        BackToRead();
    });
    connect(item(m_popupMenuFile, "ListViewRename", "Rename"), &QAction::triggered, this,
            &TFileManagerForm::RenameSelected);

    m_popupMenuDirectory = new QMenu(this);
    m_popupMenuDirectory->setObjectName(QStringLiteral("PopupMenuDirectory"));
    connect(item(m_popupMenuDirectory, "DirectoryRename", "Rename"), &QAction::triggered, this, [this] {
        RenameFolder(SelectedFolderLine());
        FillFolderTree();
    });
    connect(item(m_popupMenuDirectory, "DirectoryDelete", "Delete"), &QAction::triggered, this, [this] {
        DeleteFolder(SelectedFolderLine());
        FillFolderTree();
    });
    connect(m_directoryListBox, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // Right-clicking a line makes it current first, so the menu command acts on that line; a
        // click on empty space keeps the current line.
        if (QTreeWidgetItem *line = m_directoryListBox->itemAt(pos))
            m_directoryListBox->setCurrentItem(line);
        m_popupMenuDirectory->exec(m_directoryListBox->viewport()->mapToGlobal(pos));
    });
}

// An empty language entry gives the UTF-8 fallback; any other entry passes through UiText.
QString TFileManagerForm::Text(int n, const char *fallback) const
{
    const QString text = m_texts.Get(n);
    return text.isEmpty() ? QString::fromUtf8(fallback) : UiText(text);
}

QString TFileManagerForm::CommonText(int n, const char *fallback) const
{
    const QString text = m_context.CommonTexts().Get(n);
    return text.isEmpty() ? QString::fromUtf8(fallback) : UiText(text);
}

void TFileManagerForm::SetTexts()
{
    SetWindowCaption(this, m_texts, TextCaption);
    for (size_t i = 0; i < std::size(kCommands); ++i) {
        // Entry -1 marks the Make Folder button, whose caption comes from this window's own
        // section.
        if (kCommands[i].commonText >= 0)
            SetCaption(m_commandButtons[i], m_context.CommonTexts(), kCommands[i].commonText);
        else
            SetCaption(m_commandButtons[i], m_texts, TextMakeFolder);
    }
    SetCaption(m_label1, m_context.CommonTexts(), CommonDrive);
    SetCaption(m_label2, m_texts, TextFileType);
    SetCaption(m_label3, m_texts, TextDirectory);
    SetCaption(m_compress, m_texts, TextCompression);
    SetCaption(m_popupMenuFile->findChild<QAction *>(QStringLiteral("ListViewSave")), m_texts, TextMenuSave);
    for (const char *name : {"ListViewRename", "DirectoryRename"})
        SetCaption(findChild<QAction *>(QString::fromLatin1(name)), m_texts, TextMenuRename);
    for (const char *name : {"ListViewDelete", "DirectoryDelete"})
        SetCaption(findChild<QAction *>(QString::fromLatin1(name)), m_texts, TextMenuDelete);
    // The item index is also the view type stored as ViewType and checked in ReadSettings.
    m_comboBoxView->addItems({Text(TextLargeIcons, "Large Icons"), Text(TextSmallIcons, "Small Icons"),
                              Text(TextList, "List"), Text(TextDetails, "Details")});
    m_model->setHorizontalHeaderLabels({Text(TextColumnName, "Name"), Text(TextColumnRemark, "Remark"),
                                        CommonText(CommonSize, "Size"), Text(TextColumnDate, "Date")});
    const int widths[] = {150, 200, 100, 150};
    for (int c = 0; c < 4; ++c)
        m_detailsView->setColumnWidth(c, widths[c]);
}

QString TFileManagerForm::DefaultFolder() const
{
    return QDir(m_context.DataFolder()).filePath(QStringLiteral("tricot"));
}

void TFileManagerForm::ReadSettings()
{
    const IniFile ini(m_context.DataFile(QStringLiteral("Main.ini")));
    m_compress->setChecked(ini.ReadBool(kSection, QStringLiteral("CompressCheck"), false));
    m_folderIndex = ini.ReadInteger(kSection, QStringLiteral("DirectoryIndex"), 0);

    // Position and size, kept inside the screen's available area.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, kLayoutWidth, kLayoutHeight);
    // Width is held between 400 and the screen width; a stored 2000 on a screen 1920 wide gives
    // 1920. The max() keeps clamp's upper bound at least 400 on narrow screens.
    const int width = std::clamp(ini.ReadInteger(kSection, QStringLiteral("FormWidth"), kLayoutWidth), 400,
                                 std::max(400, screen.width()));
    const int height = std::clamp(ini.ReadInteger(kSection, QStringLiteral("FormHeight"), kLayoutHeight), 300,
                                  std::max(300, screen.height()));
    // The default left centres the window: on a screen 1920 wide starting at x 0 with width 866,
    // it gives (1920 - 866) / 2 = 527.
    const int left
        = ini.ReadInteger(kSection, QStringLiteral("FormLeft"), screen.x() + (screen.width() - width) / 2);
    const int top
        = ini.ReadInteger(kSection, QStringLiteral("FormTop"), screen.y() + (screen.height() - height) / 2);
    resize(width, height);
    // right() - width + 1 is the last left edge that still fits: a screen spanning 0..1919 with
    // width 866 allows at most 1054. max() covers a window wider than the screen by pinning it to
    // the left edge.
    move(std::clamp(left, screen.left(), std::max(screen.left(), screen.right() - width + 1)),
         std::clamp(top, screen.top(), std::max(screen.top(), screen.bottom() - height + 1)));

    const QString remembered = ini.ReadString(kSection, QStringLiteral("DirectoryName"), DefaultFolder());
    // Tries the remembered folder, then the default "tricot" folder, then the data folder itself.
    if (!SetFolder(remembered) && !SetFolder(DefaultFolder()))
        SetFolder(m_context.DataFolder());

    // The filters arrive later through SetFilter, so the stored index waits on a property. While
    // the combo is still empty its index is -1, which SetFilter treats as out of range and turns
    // into 0.
    m_filterComboBox->setProperty(
        "wcFilterSetting", ini.ReadInteger(kSection, QStringLiteral("Filter"), m_filterComboBox->currentIndex()));
    const int view = ini.ReadInteger(kSection, QStringLiteral("ViewType"), ViewLarge);
    if (view >= ViewLarge && view <= ViewDetails)
        m_comboBoxView->setCurrentIndex(view);
    // Called directly because setCurrentIndex does not emit activated.
    ComboBoxViewChange(m_comboBoxView->currentIndex());
}

void TFileManagerForm::WriteSettings() const
{
    IniFile ini(m_context.DataFile(QStringLiteral("Main.ini")));
    ini.WriteString(kSection, QStringLiteral("DirectoryName"), m_folder);
    ini.WriteInteger(kSection, QStringLiteral("DirectoryIndex"), m_folderIndex);
    ini.WriteBool(kSection, QStringLiteral("CompressCheck"), m_compress->isChecked());
    ini.WriteInteger(kSection, QStringLiteral("FormLeft"), x());
    ini.WriteInteger(kSection, QStringLiteral("FormTop"), y());
    ini.WriteInteger(kSection, QStringLiteral("FormWidth"), width());
    ini.WriteInteger(kSection, QStringLiteral("FormHeight"), height());
    ini.WriteInteger(kSection, QStringLiteral("Filter"), m_filterComboBox->currentIndex());
    ini.WriteInteger(kSection, QStringLiteral("ViewType"), m_comboBoxView->currentIndex());
    // The written values take effect in the file only with this Save.
    ini.Save();
}

void TFileManagerForm::SetFilter(const QString &filter)
{
    m_filterComboBox->clear();
    // The filter text alternates label and masks. "Designs|*.tdp;*.tdx|All" gives one item,
    // Designs with masks *.tdp and *.tdx; the trailing label without masks is dropped.
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2)
        m_filterComboBox->addItem(parts[i], parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts));
    const int remembered = m_filterComboBox->property("wcFilterSetting").toInt();
    m_filterComboBox->setCurrentIndex(remembered >= 0 && remembered < m_filterComboBox->count() ? remembered : 0);
    // With no items, currentIndex is -1 and the file type becomes 0.
    m_fileType = static_cast<uint8_t>(std::max(0, m_filterComboBox->currentIndex()));
    m_masks = m_filterComboBox->currentData().toStringList();
}

void TFileManagerForm::SetStartFolder(const QString &folder)
{
    // An empty path or one that is not a folder leaves the current folder.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        SetFolder(folder);
}

uint8_t TFileManagerForm::ImageMode() const
{
    return m_compress->isChecked() ? 2 : 0;
}

void TFileManagerForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Everything below runs only on the first showing.
    if (m_shown)
        return;
    m_shown = true;
    // The remembered folder may have gone while the window was being made.
    if (!QFileInfo(m_folder).isDir() && !SetFolder(DefaultFolder()))
        SetFolder(m_context.DataFolder());
    SelectFolderLine(m_folderIndex);
    UpdateCommandButtons();
    PlaceStatusPanels();
    m_thumbnailsStale = true;
    Build(true);
}

void TFileManagerForm::UpdateCommandButtons()
{
    // Read needs openService. Merge stays disabled. Save and Save As need both completeName and
    // saveService.
    m_commandButtons[ModeRead]->setEnabled(static_cast<bool>(openService));
    m_commandButtons[ModeMerge]->setEnabled(false);
    m_commandButtons[ModeSave]->setEnabled(completeName && saveService);
    m_commandButtons[ModeSaveAs]->setEnabled(completeName && saveService);
}

void TFileManagerForm::EnterMode(int mode)
{
    // Ids outside 0..ModeRename are pulled to the nearer end.
    m_mode = static_cast<Mode>(std::clamp(mode, 0, static_cast<int>(ModeRename)));
    if (QAbstractButton *button = m_commands->button(m_mode))
        button->setChecked(true);
    switch (m_mode) {
    case ModeRead:
        m_label4->setText(Text(TextRead, "Open"));
        m_speedButton4->setText(Text(TextRead, "Open"));
        break;
    case ModeSave:
        m_label4->setText(Text(TextFileName, "File Name:"));
        m_speedButton4->setText(CommonText(CommonSave, "Save"));
        break;
    case ModeSaveAs:
        m_label4->setText(Text(TextFileName, "File Name:"));
        m_speedButton4->setText(CommonText(CommonSaveAs, "Save As"));
        break;
    case ModeDelete:
        m_speedButton4->setText(CommonText(CommonDelete, "Delete"));
        break;
    case ModeMakeFolder:
        m_label4->setText(Text(TextFolderName, "Folder Name:"));
        m_speedButton4->setText(Text(TextCreate, "Create"));
        break;
    case ModeRename:
        m_label4->setText(Text(TextFileName, "File Name:"));
        m_speedButton4->setText(CommonText(CommonRename, "Rename"));
        break;
    case ModeMerge:
        break;
    }
    // Merge disables the action button whatever the name box holds, so the enabled state is
    // refreshed on each mode change.
    UpdateActionButton();
}

void TFileManagerForm::UpdateActionButton()
{
    m_speedButton4->setEnabled(!m_edit4->text().isEmpty() && m_mode != ModeMerge);
}

void TFileManagerForm::BackToRead()
{
    // The list is refreshed before the action row returns to Read.
    Build(false);
    EnterMode(ModeRead);
}

void TFileManagerForm::PlaceStatusPanels()
{
    const QList<int> sizes = m_splitter->sizes();
    // Panel 0 spans the tree pane plus 12 pixels: a tree 220 wide gives 232.
    m_statusPanels[0]->setFixedWidth((sizes.isEmpty() ? 0 : sizes[0]) + 12);
    m_statusPanels[2]->setFixedWidth(kStatusPanel2Width);
}

} // namespace wc
