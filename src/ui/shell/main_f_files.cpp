// The main window's design-level commands: New, the design file dialog, the recent-file list and the
// question before a design is dropped.
#include "shell/main_f.h"

#include "lapping/editor.h"
#include "shell/appcontext.h"
#include "shell/filenames.h"
#include "shell/uitext.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace wc {

namespace {

constexpr int kSaveQuestion = 34; // "Main": asked by New and on closing
constexpr int kOpenSaveCaption = 17; // "Main": the menu item of the design file dialog
// Entries of the "Message" section.
constexpr int kWriteFailed = 69;
constexpr int kReadFailed = 71;

// Entries of the "Common" section.
constexpr int kCommonCancel = 1;
constexpr int kCommonOpen = 19;
constexpr int kCommonSave = 20;

QString WithoutAccelerator(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}

} // namespace

bool TMain::OpenDesignFile(const QString &path)
{
    DesignData design = m_design;
    switch (OpenDesign(path, &design, m_context.MachineDefaultsNow(), m_context.Codepage())) {
    case OpenStatus::Ok:
        break;
    case OpenStatus::Damaged:
        // What could be read is kept, as with every reader.
        m_context.ShowMessage(MessageKind::Error, kReadFailed);
        break;
    case OpenStatus::VersionError:
        m_context.Msg().Error(QStringLiteral("version error"));
        return false;
    case OpenStatus::Incomplete:
        // An older file is put in place only when it could be read completely.
        m_context.ShowMessage(MessageKind::Error, kReadFailed);
        return false;
    case OpenStatus::Unreadable:
        m_context.Msg().Error(tr("%1\nThe file cannot be read or is not a design file.").arg(path));
        return false;
    }
    ReplaceDesign(std::move(design));
    SelectBar(1, BarLabelMode::Layer);
    ClearUndoHistory();
    UpdateRecentList();
    RefreshAllWindows();
    return true;
}

bool TMain::SaveDesignFile(const QString &path)
{
    if (beforeSave && !beforeSave())
        return false;
    const std::string previousPath = m_design.mainData.filePath;
    m_design.mainData.filePath = m_context.Encode(path);
    // The preview always shows the picture the design holds now.
    m_design.preview = QImage();
    if (!SaveDesign(path, m_design, imageMode)) {
        // The old file is untouched: the design keeps its place and its undo history.
        m_design.mainData.filePath = previousPath;
        m_context.ShowMessage(MessageKind::Error, kWriteFailed);
        return false;
    }
    UpdateRecentList();
    ClearUndoHistory();
    return true;
}

TMain::DesignFileAction TMain::AskDesignFileAction()
{
    QMessageBox box(this);
    box.setWindowTitle(WithoutAccelerator(m_texts.Get(kOpenSaveCaption).isEmpty() ? QStringLiteral("&Open/Save")
                                                                                  : m_texts.Get(kOpenSaveCaption)));
    box.setText(box.windowTitle());
    auto caption = [this](int n, const char *fallback) {
        const QString text = m_context.CommonTexts().Get(n);
        return text.isEmpty() ? QString::fromLatin1(fallback) : UiText(text);
    };
    QPushButton *open = box.addButton(caption(kCommonOpen, "Open"), QMessageBox::AcceptRole);
    QPushButton *save = box.addButton(caption(kCommonSave, "Save"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(caption(kCommonCancel, "Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(open);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == open)
        return DesignFileAction::Open;
    if (box.clickedButton() == save)
        return DesignFileAction::Save;
    return DesignFileAction::Cancel;
}

QString TMain::StartFolder() const
{
    const QFileInfo current(FilePath());
    if (!FilePath().isEmpty() && current.absoluteDir().exists())
        return current.absolutePath();
    return m_context.DataFolder();
}

QString TMain::AskOpenPath()
{
    return QFileDialog::getOpenFileName(this, WithoutAccelerator(m_texts.Get(kOpenSaveCaption)), StartFolder(),
                                        DialogFilter(QString::fromLatin1(kDesignFileFilter)));
}

QString TMain::AskSavePath()
{
    const QString start = FilePath().isEmpty() ? StartFolder() : FilePath();
    return QFileDialog::getSaveFileName(this, WithoutAccelerator(m_texts.Get(kOpenSaveCaption)), start,
                                        DialogFilter(QString::fromLatin1(kDesignFileFilter)));
}

void TMain::DesignFileDialog()
{
    // The lapping editor stays on top: it would cover the file dialogs.
    if (TEditorForm *editor = m_context.Windows().editor; editor && editor->isVisible())
        editor->close();
    switch (AskDesignFileAction()) {
    case DesignFileAction::Open: {
        const QString path = AskOpenPath();
        if (!path.isEmpty())
            OpenDesignFile(path);
        break;
    }
    case DesignFileAction::Save: {
        const QString path = AskSavePath();
        if (!path.isEmpty())
            SaveDesignFile(CompleteFileName(path, static_cast<int>(FileType::Design)));
        break;
    }
    case DesignFileAction::Cancel:
        break;
    }
}

void TMain::mOpenSaveClick()
{
    DesignFileDialog();
}

void TMain::mNewClick()
{
    const int answer = m_context.Msg().Show(MessageKind::Confirmation, m_texts.Get(kSaveQuestion),
                                            ButtonYes | ButtonNo | ButtonCancel);
    if (answer == ButtonCancel)
        return;
    if (answer == ButtonYes)
        DesignFileDialog();
    NewDesign();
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
    SelectBar(1, BarLabelMode::Layer);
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
    if (!path.isEmpty())
        OpenDesignFile(path);
}

void TMain::closeEvent(QCloseEvent *event)
{
    const int answer = m_context.Msg().Show(MessageKind::Confirmation, m_texts.Get(kSaveQuestion),
                                            ButtonYes | ButtonNo | ButtonCancel);
    if (answer == ButtonCancel) {
        event->ignore();
        return;
    }
    if (answer == ButtonYes)
        DesignFileDialog();
    event->accept();
}

} // namespace wc
