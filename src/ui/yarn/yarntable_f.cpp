/*
 * Builds and runs the yarn table window. The constructor reads the window's place and folder from
 * Main.ini, lays out the action buttons, the folder list, the preview grid and seven status
 * panels, then opens the stored folder or the default one. Rebuild refills both lists from the
 * current folder; it runs after a folder is opened, a client takes over, a file is handed to a
 * client, or a folder is made or trashed. A double-click on a preview goes through ChooseFile to
 * the client's callback with the checked action. A double-click on a folder goes through
 * ChooseFolder. The destructor writes the window's place back.
 */
#include "yarn/yarntable_f.h"

#include "shell/appcontext.h"
#include "shell/showwindow.h"
#include "shell/uitext.h"

#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace wc {

namespace {
constexpr int kYarnTableNameTaken = 4; // "Message": a file or folder of that name exists
constexpr int kYarnTableNotCreated = 25; // "Message": the folder could not be created
} // namespace

namespace {

// Width of the folder list and of the first status panel, so the two line up one above the other.
constexpr int kFirstPanelWidth = 150;

// Makes the "yarn" subfolder of the data folder if it is missing; the result of mkpath is not
// checked. The path serves as the stored folder's default and as the fallback when the stored
// folder is no longer a directory.
QString DefaultFolder(const AppContext &context)
{
    QDir data(context.DataFolder());
    data.mkpath(QStringLiteral("yarn"));
    return data.filePath(QStringLiteral("yarn"));
}

// One plain name: no folder part, not "." or "..", nothing a file name cannot hold.
bool IsPlainName(const QString &name)
{
    // With no '/' or '\\' and neither "." nor "..", joining the name to the current folder with
    // filePath gives a direct child of that folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

TYarnTableForm::TYarnTableForm(AppContext &context, QWidget *parent)
    : QDialog(parent, Qt::Tool), m_context(context), m_iniPath(context.DataFile(QStringLiteral("Main.ini")))
{
    setObjectName(QStringLiteral("YarnTableForm"));
    setWindowTitle(QStringLiteral("Yarn Table"));
    m_texts = context.LoadTexts(QStringLiteral("YarnTable"));
    m_settings = YarnTableSettings::Read(m_iniPath, DefaultFolder(context));
    auto *layout = new QVBoxLayout(this);

    auto *buttons = new QHBoxLayout;
    m_actions = new QButtonGroup(this);
    // Each action button's id in the group is its Action value as int, so ChooseFile can turn
    // checkedId() straight back into an Action.
    const struct
    {
        const char *name;
        const char *caption;
        Action action;
    } actions[] = {{"sbRead", "Read", Action::Read},
                   {"sbSave", "Save", Action::Save},
                   {"sbSaveAs", "Save As", Action::SaveAs},
                   {"sbRename", "Rename", Action::Rename},
                   {"sbDelete", "Delete", Action::Delete}};
    for (const auto &a : actions) {
        auto *button = new QPushButton(QString::fromLatin1(a.caption), this);
        button->setObjectName(QString::fromLatin1(a.name));
        button->setCheckable(true);
        m_actions->addButton(button, static_cast<int>(a.action));
        buttons->addWidget(button);
    }
    m_delFolder = new QPushButton(QStringLiteral("Del Folder"), this);
    m_delFolder->setObjectName(QStringLiteral("sbDelFolder"));
    m_delFolder->setCheckable(true);
    // Del Folder joins the same exclusive group under a negative id. With it down, checkedId() is
    // below zero, so ChooseFile does nothing; ChooseFolder reads its checked state instead.
    m_actions->addButton(m_delFolder, -2);
    buttons->addWidget(m_delFolder);
    // Read starts checked so that a double-click has an action before any client narrows the
    // choice.
    m_actions->button(static_cast<int>(Action::Read))->setChecked(true);
    // "Save As" hands a new name in the folder to the client at once.
    connect(m_actions->button(static_cast<int>(Action::SaveAs)), &QAbstractButton::clicked, this, [this] {
        // With no client callback, the click only checks the button.
        if (m_client.fileChosen)
            m_client.fileChosen(QDir(Folder()).filePath(QStringLiteral("Noname.yan")), Action::SaveAs);
    });
    m_newFolder = new QPushButton(QStringLiteral("New Folder"), this);
    m_newFolder->setObjectName(QStringLiteral("sbNewFolder"));
    connect(m_newFolder, &QPushButton::clicked, this, &TYarnTableForm::NewFolderClick);
    buttons->addWidget(m_newFolder);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_folderLabel = new QLabel(this);
    m_folderLabel->setObjectName(QStringLiteral("lbFolder"));
    layout->addWidget(m_folderLabel);
    auto *middle = new QHBoxLayout;
    m_folders = new QListWidget(this);
    m_folders->setObjectName(QStringLiteral("lbFolders"));
    m_folders->setFixedWidth(kFirstPanelWidth);
    connect(m_folders, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { ChooseFolder(item->text()); });
    middle->addWidget(m_folders);
    m_cells = new QListWidget(this);
    m_cells->setObjectName(QStringLiteral("sgYarnTable"));
    m_cells->setViewMode(QListView::IconMode);
    m_cells->setResizeMode(QListView::Adjust);
    m_cells->setMovement(QListView::Static);
    m_cells->setIconSize(QSize(kYarnTablePreviewSize, kYarnTablePreviewSize));
    m_cells->setGridSize(QSize(kYarnTableCellWidth, kYarnTableCellHeight));
    // Mouse tracking lets itemEntered fire without a button held, which keeps the status bar
    // following the pointer. The viewport filter clears the bar when the pointer leaves.
    m_cells->setMouseTracking(true);
    m_cells->viewport()->installEventFilter(this);
    // The row of an item is its index in m_entries, because Rebuild adds exactly one item per
    // entry in order.
    connect(m_cells, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { ChooseFile(m_cells->row(item)); });
    connect(m_cells, &QListWidget::itemEntered, this,
            [this](QListWidgetItem *item) { ShowStatus(m_cells->row(item)); });
    middle->addWidget(m_cells, 1);
    layout->addLayout(middle, 1);

    auto *status = new QHBoxLayout;
    // Seven panels: the first is fixed to the folder list's width, and the other six share the
    // remaining width equally.
    for (int i = 0; i < 7; ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i == 0)
            panel->setFixedWidth(kFirstPanelWidth);
        status->addWidget(panel, i == 0 ? 0 : 1);
        m_status.push_back(panel);
    }
    layout->addLayout(status);

    SetTexts();
    context.ApplyUiFont(this);
    setGeometry(m_settings.left, m_settings.top, m_settings.width, m_settings.height);
    // A stored folder that no longer exists, or was never set, falls back to the default. Both
    // calls go through SetFolder, which also fills the lists.
    if (!SetFolder(m_settings.folder))
        SetFolder(DefaultFolder(context));
}

// Only the place is stored here. The folder is already in m_settings, because SetFolder writes it
// there on each change.
TYarnTableForm::~TYarnTableForm()
{
    const QRect place = geometry();
    m_settings.left = place.left();
    m_settings.top = place.top();
    m_settings.width = place.width();
    m_settings.height = place.height();
    m_settings.Write(m_iniPath);
}

QString TYarnTableForm::Tr(int n, const char *fallback) const
{
    return TextOr(m_texts, n, fallback);
}

void TYarnTableForm::SetTexts()
{
    SetWindowCaption(this, m_texts, TextCaption);
    const std::pair<int, int> captions[] = {{static_cast<int>(Action::Read), TextRead},
                                            {static_cast<int>(Action::Save), TextSave},
                                            {static_cast<int>(Action::SaveAs), TextSaveAs},
                                            {static_cast<int>(Action::Rename), TextRename},
                                            {static_cast<int>(Action::Delete), TextDelete}};
    for (const auto &[id, text] : captions)
        SetCaption(m_actions->button(id), m_texts, text);
    SetCaption(m_delFolder, m_texts, TextDelFolder);
    SetCaption(m_newFolder, m_texts, TextNewFolder);
}

void TYarnTableForm::ToggleFor(Client client)
{
    // A second call from the same owner while the window is shown hides it. A call from another
    // owner takes the window over instead.
    if (isVisible() && m_client.owner == client.owner) {
        hide();
        return;
    }
    m_client = std::move(client);
    for (Action a : {Action::Read, Action::Save, Action::SaveAs, Action::Rename, Action::Delete})
        m_actions->button(static_cast<int>(a))
            ->setEnabled(std::find(m_client.actions.begin(), m_client.actions.end(), a) != m_client.actions.end());
    QAbstractButton *checked = m_actions->checkedButton();
    // Del Folder is never disabled here, so it stays checked across clients. A checked action that
    // the new client lacks falls back to Read. ChooseFile still refuses any action that is not in
    // the client's list.
    if (!checked || !checked->isEnabled())
        m_actions->button(static_cast<int>(Action::Read))->setChecked(true);
    Rebuild();
    ShowWhole(this);
}

bool TYarnTableForm::SetFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return false;
    // The absolute path is stored, so the label shows the full path and ".." can climb from it; a
    // relative "sub" is resolved against the working directory.
    m_settings.folder = info.absoluteFilePath();
    Rebuild();
    return true;
}

void TYarnTableForm::Rebuild()
{
    m_folderLabel->setText(Folder());
    m_folders->clear();
    const QDir dir(Folder());
    // At a root there is no ".." entry. Subfolders follow, sorted by name without regard to case.
    if (!dir.isRoot())
        m_folders->addItem(QStringLiteral(".."));
    m_folders->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));

    // m_entries and the grid items are rebuilt together, which keeps row i of m_cells matched to
    // m_entries[i].
    m_entries = ReadYarnTable(Folder());
    m_cells->clear();
    const QFontMetrics metrics(m_cells->font());
    for (const YarnTableEntry &entry : m_entries) {
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(YarnTablePreview(*entry.record))), entry.name);
        item->setTextAlignment(Qt::AlignHCenter);
        // A name wider than its cell is shown whole as a hint.
        if (metrics.horizontalAdvance(entry.name) > kYarnTableCellWidth)
            item->setToolTip(entry.name);
        m_cells->addItem(item);
    }
}

void TYarnTableForm::ChooseFile(int i)
{
    // A row outside m_entries or a missing callback ends the call quietly.
    if (i < 0 || i >= static_cast<int>(m_entries.size()) || !m_client.fileChosen)
        return;
    const int id = m_actions->checkedId();
    // Del Folder's negative id lands here, so a double-click on a preview in that mode does
    // nothing.
    if (id < 0)
        return;
    const Action action = static_cast<Action>(id);
    // A checked button can still name an action that the client does not carry out, for example
    // one set by SetAction. Such a click is ignored.
    if (std::find(m_client.actions.begin(), m_client.actions.end(), action) == m_client.actions.end())
        return;
    // The client may change the folder (rename, delete): the path is taken first.
    const QString path = m_entries[static_cast<size_t>(i)].path;
    m_client.fileChosen(path, action);
    // The client may have saved, renamed or deleted the file, so the grid is read again.
    Rebuild();
}

void TYarnTableForm::ChooseFolder(const QString &name)
{
    QDir dir(Folder());
    if (name == QLatin1String("..")) {
        // cdUp fails at a root, and then the folder stays as it is.
        if (dir.cdUp())
            SetFolder(dir.absolutePath());
        return;
    }
    // A name typed into the list or gone from disk since the last Rebuild is ignored.
    if (!IsPlainName(name) || !dir.exists(name))
        return;
    if (!m_delFolder->isChecked()) {
        SetFolder(dir.filePath(name));
        return;
    }
    const QString question = Tr(TextAskDeleteFolder, "Move this folder to the trash?") + QLatin1Char('\n') + name;
    // Anything but Yes, including closing the question, leaves the folder in place.
    if (m_context.Msg().Show(MessageKind::Confirmation, question, ButtonYes | ButtonNo) != ButtonYes)
        return;
    if (!QFile::moveToTrash(dir.filePath(name)))
        m_context.Msg().Warn(Tr(TextFolderNotDeleted, "The folder could not be moved to the trash.")
                             + QLatin1Char('\n') + name);
    // The list is read again whether or not the move succeeded.
    Rebuild();
}

void TYarnTableForm::NewFolderClick()
{
    const QString prompt = Tr(TextFolderName, "Folder name:");
    std::optional<QString> name;
    // A test sets askText to answer in the user's place; otherwise a text dialog asks. Cancel
    // leaves name empty, and nothing more happens.
    if (askText) {
        name = askText(prompt);
    } else {
        bool ok = false;
        const QString typed = QInputDialog::getText(this, Tr(TextNewFolder, "New Folder"), prompt,
                                                    QLineEdit::Normal, QString(), &ok);
        if (ok)
            name = typed;
    }
    if (name)
        NewFolder(name->trimmed());
}

bool TYarnTableForm::NewFolder(const QString &name)
{
    if (!IsPlainName(name)) {
        m_context.Msg().Warn(Tr(TextNotPlainName, "Please enter one folder name without a folder path."));
        return false;
    }
    QDir dir(Folder());
    // exists() is true for a file of that name as well as a folder.
    if (dir.exists(name)) {
        m_context.ShowMessage(MessageKind::Warning, kYarnTableNameTaken);
        return false;
    }
    if (!dir.mkdir(name)) {
        m_context.ShowMessage(MessageKind::Error, kYarnTableNotCreated);
        return false;
    }
    // The new subfolder shows up in the folder list only after this Rebuild.
    Rebuild();
    return true;
}

void TYarnTableForm::SetAction(Action action)
{
    // The button is checked even when disabled for the current client; ChooseFile still checks the
    // client's action list.
    if (QAbstractButton *button = m_actions->button(static_cast<int>(action)))
        button->setChecked(true);
}

QStringList TYarnTableForm::StatusTexts(int i) const
{
    // An index out of range, such as the -1 that the leave event sends, gives an empty list, and
    // ShowStatus turns that into blank panels.
    if (i < 0 || i >= static_cast<int>(m_entries.size()))
        return {};
    const YarnTableEntry &entry = m_entries[static_cast<size_t>(i)];
    return YarnTableStatusTexts(entry.name, *entry.record);
}

void TYarnTableForm::ShowStatus(int i)
{
    const QStringList texts = StatusTexts(i);
    // Texts beyond the seventh are dropped, and panels without a text are blanked so that nothing
    // from an earlier preview stays.
    for (size_t p = 0; p < m_status.size(); ++p)
        m_status[p]->setText(static_cast<qsizetype>(p) < texts.size() ? texts[static_cast<qsizetype>(p)]
                                                                      : QString());
}

bool TYarnTableForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cells->viewport() && event->type() == QEvent::Leave)
        ShowStatus(-1);
    // The event is passed on rather than consumed, so the list view still handles its own Leave.
    return QDialog::eventFilter(watched, event);
}

} // namespace wc
