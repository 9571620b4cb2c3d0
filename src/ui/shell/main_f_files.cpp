// The main window's design-level commands: New, the design file dialog, the recent-file list and the
// question before a design with unsaved changes is dropped.
#include "shell/main_f.h"

#include "design/designthumbnails.h"
#include "lapping/designviewform.h"
#include "lapping/editor.h"
#include "shell/appcontext.h"
#include "shell/busycursor.h"
#include "shell/designsave.h"
#include "shell/filemanager_f.h"
#include "shell/filenames.h"
#include "shell/uitext.h"
#include "yarn/yarndesign_f.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

namespace wc {

namespace {

constexpr int kSaveQuestion = 34; // "Main": asked by New and on closing
// Entries of the "Message" section.
constexpr int kWriteFailed = 69;
constexpr int kReadFailed = 71;

// Entries of the "DesignFile" section: why a design file could not be opened.
enum OpenText { TextNotDesign = 0, TextUnreadable = 1 };

} // namespace

bool TMain::OpenDesignFile(const QString &path)
{
    // Read into a copy: unless the whole file can be read, the open design, its picture and its file
    // name stay exactly as they are.
    DesignData design = m_design;
    QString fault;
    OpenStatus status = OpenStatus::Unreadable;
    {
        BusyCursor busy;
        status = OpenDesign(path, &design, m_context.MachineDefaultsNow(), &fault, m_context.Codepage());
    }
    if (status != OpenStatus::Ok) {
        ShowOpenFailure(path, status, fault);
        return false;
    }
    m_fileFolder = QFileInfo(path).absolutePath();
    ReplaceDesign(std::move(design));
    SelectFirstBarKeepingView();
    ClearUndoHistory();
    UpdateRecentList();
    RefreshAllWindows();
    m_changes.MarkStored(m_design);
    return true;
}

void TMain::OpenHandedFile(const QString &path)
{
    if (isMinimized())
        showMaximized();
    raise();
    activateWindow();
    if (!path.isEmpty() && MayDropDesign())
        OpenDesignFile(path);
}

void TMain::ShowOpenFailure(const QString &path, OpenStatus status, const QString &fault)
{
    const TStringTable texts = m_context.LoadTexts(QStringLiteral("DesignFile"));
    auto text = [&texts, &path](int n) { return UiText(texts.Get(n)).arg(path); };
    switch (status) {
    case OpenStatus::Ok:
        return;
    case OpenStatus::Damaged: {
        // The value that made the file unreadable, when one did, helps to mend it.
        const QString message = UiText(m_context.MessageTexts().Get(kReadFailed));
        m_context.Msg().Error(fault.isEmpty() ? message : message + QLatin1Char('\n') + fault);
        return;
    }
    case OpenStatus::VersionError:
        m_context.Msg().Error(QStringLiteral("version error"));
        return;
    case OpenStatus::NotDesign:
        m_context.Msg().Error(text(TextNotDesign));
        return;
    case OpenStatus::Unreadable:
        m_context.Msg().Error(text(TextUnreadable));
        return;
    }
}

bool TMain::SaveDesignFile(const QString &path)
{
    if (beforeSave && !beforeSave())
        return false;
    const std::string previousPath = m_design.mainData.filePath;
    m_design.mainData.filePath = m_context.Encode(path);
    // The preview always shows the picture the design holds now.
    m_design.preview = QImage();
    // A large picture takes a while to store: the file is written on a worker thread under the progress
    // window, whose Cancel leaves the old file as it was.
    // The progress window is centred over the file manager when the save comes from it.
    QWidget *over = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    const SaveOutcome outcome = SaveDesignWithProgress(m_context, over, path, m_design, imageMode);
    if (outcome != SaveOutcome::Saved) {
        // The old file is untouched: the design keeps its place and its undo history.
        m_design.mainData.filePath = previousPath;
        if (outcome == SaveOutcome::Failed)
            m_context.ShowMessage(MessageKind::Error, kWriteFailed);
        return false;
    }
    m_fileFolder = QFileInfo(path).absolutePath();
    UpdateRecentList();
    ClearUndoHistory();
    m_changes.MarkStored(m_design);
    return true;
}

QString TMain::StartFolder() const
{
    if (!m_fileFolder.isEmpty() && QFileInfo(m_fileFolder).isDir())
        return m_fileFolder;
    const QFileInfo current(FilePath());
    if (!FilePath().isEmpty() && current.absoluteDir().exists())
        return current.absolutePath();
    return {};
}

void TMain::RunFileManager(TFileManagerForm &manager)
{
    manager.exec();
}

bool TMain::ShowFileManager(bool withOpen)
{
    // The lapping editor and the design view stay on top: they would cover the file manager.
    if (TEditorForm *editor = m_context.Windows().editor; editor && editor->isVisible())
        editor->close();
    if (TDesignView_F *view = m_context.Windows().designView; view && view->isVisible())
        view->close();
    if (!m_thumbnails)
        m_thumbnails = std::make_unique<DesignThumbnailCache>();
    TFileManagerForm manager(m_context, this, m_thumbnails.get());
    manager.SetFilter(QString::fromLatin1(kDesignFileFilter));
    manager.SetStartFolder(StartFolder());
    bool saved = false;
    if (withOpen) {
        // The open design is dropped only after the question about its unsaved changes.
        manager.openService = [this](const QString &path) { return MayDropDesign() && OpenDesignFile(path); };
    }
    manager.saveService = [this, &manager, &saved, withOpen](const QString &path, uint8_t mode) {
        imageMode = mode;
        if (!SaveDesignFile(path))
            return false;
        saved = true;
        // Saving before the design is dropped needs one save: the caller goes on at once.
        if (!withOpen)
            manager.accept();
        return true;
    };
    manager.completeName = [](const QString &name, uint8_t fileType) { return CompleteFileName(name, fileType); };
    RunFileManager(manager);
    return saved;
}

void TMain::DesignFileDialog()
{
    ShowFileManager(true);
}

void TMain::mOpenSaveClick()
{
    DesignFileDialog();
}

void TMain::mNewClick()
{
    if (MayDropDesign())
        NewDesign();
}

bool TMain::MayDropDesign()
{
    if (!HasUnsavedChanges())
        return true;
    const int answer = m_context.Msg().Show(MessageKind::Confirmation, UiText(m_texts.Get(kSaveQuestion)),
                                            ButtonYes | ButtonNo | ButtonCancel);
    if (answer == ButtonNo)
        return true;
    if (answer != ButtonYes)
        return false;
    // The design is dropped only once it is safely in its file: a file manager left without a save, or
    // a save that fails, keeps it open.
    return ShowFileManager(false);
}

bool TMain::HasUnsavedChanges() const
{
    return m_changes.Pending(m_design);
}

void TMain::DesignEdited()
{
    m_changes.MarkEdited();
    RefreshAllWindows();
}

void TMain::NewDesign()
{
    m_design.Reset(m_context.MachineDefaultsNow());
    m_currentBar = 0;
    m_editorNeedsReset = true;
    UpdateBarButtons();
    Q_EMIT documentReplaced();
    UpdateRecentList();
    ClearUndoHistory();
    SelectFirstBarKeepingView();
    m_changes.MarkStored(m_design);
}

void TMain::SelectFirstBarKeepingView()
{
    // Selecting a bar shows only that bar on the chart; a design that is opened or made new keeps the
    // bars it shows.
    std::vector<bool> shown;
    for (const Tex &bar : m_design.document.bars)
        shown.push_back(bar.visibleInChart);
    SelectBar(1, BarLabelMode::Layer);
    for (size_t i = 0; i < shown.size() && i < m_design.document.bars.size(); ++i)
        m_design.document.bars[i].visibleInChart = shown[i];
    RefreshAllWindows();
}

void TMain::ReplaceDesign(DesignData design)
{
    m_design = std::move(design);
    m_currentBar = std::clamp(m_currentBar, 0, std::max(0, m_design.document.BarCount() - 1));
    UpdateBarButtons();
    Q_EMIT documentReplaced();
}

void TMain::UpdateRecentList()
{
    ShowMainData();
    const QString path = FilePath();
    m_statusFile->setText(QFileInfo(path).fileName());
    m_recent.Add(path);
    FillReopenMenu();
    m_recent.Store(m_context.Registry());
}

void TMain::FillReopenMenu()
{
    m_reopen->clear();
    for (const QString &path : m_recent.Entries()) {
        // The caption is the path itself: "&" must not turn into an accelerator.
        QAction *item = m_reopen->addAction(QString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setData(path);
    }
    const bool any = !m_recent.Entries().isEmpty();
    m_reopen->setEnabled(any);
    m_reopen->menuAction()->setEnabled(any);
}

void TMain::ReopenClick(QAction *item)
{
    const QString path = item ? item->data().toString() : QString();
    if (!path.isEmpty() && MayDropDesign())
        OpenDesignFile(path);
}

void TMain::closeEvent(QCloseEvent *event)
{
    // The program ends with this window: the yarn designer's unsaved yarn is asked about too.
    TYarnDesignForm *yarn = m_context.Windows().yarnDesign;
    if (MayDropDesign() && (!yarn || yarn->MayDropYarn()))
        event->accept();
    else
        event->ignore();
}

} // namespace wc
