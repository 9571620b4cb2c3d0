// The file manager's commands: open and save through the services, rename and move files to the
// trash, make, rename and move folders to the trash. Every typed name stays inside the shown folder.
#include "shell/filemanager_f.h"

#include "shell/appcontext.h"
#include "shell/filelisting.h"
#include "shell/filenames.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardItemModel>

namespace wc {

namespace {

// Entries of the "FileManager" language section.
enum FileManagerNotice {
    NoticeNotPlain = 20,
    NoticeFolderNotMade = 21,
    NoticeNotRenamed = 22,
    NoticeTrashFile = 23,
    NoticeNotTrashed = 24,
    NoticeFolderNotRenamed = 25,
    NoticeTrashFolder = 26,
    NoticeSelectFile = 27,
    NoticeIsFolder = 29,
};

// Entries of the "Message" section.
constexpr int kNoFolderName = 0;
constexpr int kFileExists = 4;
constexpr int kFileMissing = 40;
constexpr int kReplaceIt = 49;
constexpr int kOpenQuestion = 75;

// Tells whether folder is path itself or lies below it. A slash is added to path unless it already
// ends in one, so for path "/home/a/knit" the folder "/home/a/knit/sub" counts and
// "/home/a/knitting" does not; the root "/" already ends in a slash and matches every absolute
// folder.
bool IsInside(const QString &folder, const QString &path)
{
    return folder == path || folder.startsWith(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'));
}

} // namespace

QString TFileManagerForm::FullPath(const QString &name) const
{
    // QDir::filePath joins the name onto the shown folder, so a name that passed CheckName ends up
    // inside m_folder.
    return QDir(m_folder).filePath(name);
}

void TFileManagerForm::ShowError()
{
    m_context.Msg().Error(QStringLiteral("Unknown Error in ") + objectName());
}

void TFileManagerForm::ShowNotice(MessageKind kind, int n, const char *fallback, const QString &argument)
{
    QString text = Text(n, fallback);
    // The argument is filled in only when the text has a %1 place, so a language entry without one
    // is shown as it stands.
    if (text.contains(QLatin1String("%1")))
        text = text.arg(argument);
    m_context.Msg().Show(kind, text, ButtonOk);
}

bool TFileManagerForm::CheckName(const QString &name)
{
    // A name that fails IsPlainName is refused with a warning naming it, and every caller stops on
    // false.
    if (IsPlainName(name))
        return true;
    ShowNotice(MessageKind::Warning, NoticeNotPlain,
               "\u201c%1\u201d is not a plain file name. Type one name without \u201c/\u201d or \u201c\\\u201d; "
               "\u201c.\u201d and \u201c..\u201d are not file names.",
               name);
    return false;
}

QString TFileManagerForm::CompletedName(const QString &typed) const
{
    // Without the creator's completion service the typed name is used unchanged.
    return completeName ? completeName(typed, m_fileType) : typed;
}

void TFileManagerForm::SpeedButton4Click()
{
    // One button carries out the current mode's action; in the merge mode it does nothing. A
    // delete returns to reading even when the question was answered No.
    switch (m_mode) {
    case ModeRead:
        if (CheckName(m_edit4->text()))
            OpenFile(m_edit4->text());
        break;
    case ModeSave:
    case ModeSaveAs:
        SaveByName();
        break;
    case ModeDelete:
        if (CheckName(m_edit4->text())) {
            DeleteFile(m_edit4->text());
            BackToRead();
        }
        break;
    case ModeMakeFolder:
        MakeFolder();
        break;
    case ModeRename:
        RenameSelected();
        break;
    case ModeMerge:
        break;
    }
}

void TFileManagerForm::ListViewDblClick(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The clicked name is taken first, so delete and rename act on the double-clicked entry rather
    // than on an earlier choice.
    m_clickedName = EntryName(index);
    switch (m_mode) {
    case ModeRead:
        OpenFile(m_clickedName);
        break;
    case ModeSave:
        // The press before the double-click put the entry's name into the name box.
        SaveByName();
        break;
    case ModeDelete:
        DeleteFile(m_clickedName);
        BackToRead();
        break;
    case ModeRename:
        RenameSelected();
        break;
    // In these modes a double-click only leaves the mode.
    case ModeSaveAs:
    case ModeMakeFolder:
        BackToRead();
        break;
    case ModeMerge:
        break;
    }
}

void TFileManagerForm::OpenFile(const QString &name)
{
    const QString path = FullPath(name);
    // The file is checked before the question, so nothing is asked about a name that is empty,
    // missing or a folder.
    if (name.isEmpty() || !QFileInfo(path).isFile()) {
        m_context.ShowMessage(MessageKind::Error, kFileMissing);
        return;
    }
    if (m_context.ShowMessage(MessageKind::Warning, kOpenQuestion, ButtonOk | ButtonCancel) != ButtonOk
        || !openService)
        return;
    // The service shows the busy cursor while it reads, not while it asks about unsaved work. A failed
    // open has told its reason; the window stays for another choice.
    if (openService(path))
        accept();
}

void TFileManagerForm::SaveByName()
{
    // Without a completion service no save is made at all; the window only leaves the save mode.
    if (!completeName) {
        BackToRead();
        return;
    }
    const QString typed = m_edit4->text();
    if (!CheckName(typed))
        return;
    // The completed name is checked again, since the service may return any string.
    const QString name = CompletedName(typed);
    if (!CheckName(name))
        return;
    // The result is not needed here: a failed save has reported itself, and the window goes back
    // to reading either way.
    SaveOver(name, true);
    BackToRead();
}

bool TFileManagerForm::SaveOver(const QString &name, bool ask)
{
    const QFileInfo target(FullPath(name));
    // A folder of that name cannot be overwritten by a design, so it is refused before the
    // question.
    if (target.isDir()) {
        ShowNotice(MessageKind::Warning, NoticeIsFolder, "\u201c%1\u201d is a folder.", name);
        return false;
    }
    // The file system decides whether the name is taken: on Linux "KNIT01.trc" and "knit01.trc" are two
    // files.
    if (ask && (target.exists() || target.isSymLink())) {
        const QString question = m_context.MessageTexts().Get(kFileExists) + QLatin1Char('\n')
            + m_context.MessageTexts().Get(kReplaceIt);
        if (m_context.Msg().Show(MessageKind::Warning, question, ButtonOk | ButtonCancel) != ButtonOk)
            return false;
    }
    // The service reports how the save goes (the main window's under the progress window).
    return saveService && saveService(target.filePath(), ImageMode());
}

void TFileManagerForm::ListViewSaveClick()
{
    // Only a name that is in the current listing is saved over.
    if (!EntryNamed(m_clickedName)) {
        ShowNotice(MessageKind::Warning, NoticeSelectFile, "Select a file first.");
        return;
    }
    SaveOver(m_clickedName, true);
    BackToRead();
}

void TFileManagerForm::DeleteFile(const QString &name)
{
    // A name typed into the box is accepted too, as long as it is an existing file in the shown
    // folder.
    if (!EntryNamed(name) && !QFileInfo(FullPath(name)).isFile()) {
        ShowNotice(MessageKind::Warning, NoticeSelectFile, "Select a file first.");
        return;
    }
    const QString question = Text(NoticeTrashFile, "Move \u201c%1\u201d to the trash?").arg(name);
    if (m_context.Msg().Show(MessageKind::Confirmation, question, ButtonYes | ButtonNo) != ButtonYes)
        return;
    if (!QFile::moveToTrash(FullPath(name)))
        ShowNotice(MessageKind::Error, NoticeNotTrashed, "\u201c%1\u201d could not be moved to the trash.", name);
}

void TFileManagerForm::RenameSelected()
{
    // Renaming needs both the completion service and a selected entry of the listing; either
    // missing is reported as an unknown error.
    if (!completeName || !EntryNamed(m_clickedName)) {
        ShowError();
        BackToRead();
        return;
    }
    RenameFile(m_clickedName, m_edit4->text());
    BackToRead();
}

bool TFileManagerForm::RenameFile(const QString &from, const QString &typed)
{
    if (!CheckName(typed))
        return false;
    const QString to = CompletedName(typed);
    if (!CheckName(to))
        return false;
    // Completing may give back the old name, for example when the typed name already had its
    // extension; then there is nothing to do and it counts as done.
    if (to == from)
        return true;
    const QFileInfo target(FullPath(to));
    // An existing name is refused rather than overwritten; the link test again covers a link
    // pointing nowhere.
    if (target.exists() || target.isSymLink()) {
        m_context.ShowMessage(MessageKind::Warning, kFileExists);
        return false;
    }
    if (!QFile::rename(FullPath(from), target.filePath())) {
        ShowNotice(MessageKind::Error, NoticeNotRenamed, "\u201c%1\u201d could not be renamed.", from);
        return false;
    }
    return true;
}

void TFileManagerForm::MakeFolder()
{
    const QString name = m_edit4->text();
    if (!CheckName(name))
        return;
    // The tree is filled again whether or not the folder was made, so it always matches the disk.
    if (!QDir(m_folder).mkdir(name))
        ShowNotice(MessageKind::Error, NoticeFolderNotMade, "The folder \u201c%1\u201d could not be created.",
                   name);
    FillFolderTree();
    EnterMode(ModeRead);
}

void TFileManagerForm::RenameFolder(const QString &path)
{
    const QString name = m_edit4->text();
    if (name.isEmpty()) {
        m_context.ShowMessage(MessageKind::Warning, kNoFolderName);
        return;
    }
    // An empty path means no folder line was chosen; it is left without a message.
    if (path.isEmpty() || !CheckName(name))
        return;
    const QFileInfo folder(path);
    // The new name is placed beside the folder, in its parent: "/home/a/knit" with "old" becomes
    // "/home/a/old".
    const QString target = QDir(folder.absolutePath()).filePath(name);
    if (target == path)
        return;
    // A root cannot be renamed, and an existing target is refused before any rename is tried.
    if (QDir(path).isRoot() || QFileInfo(target).exists() || !QDir().rename(path, target)) {
        ShowNotice(MessageKind::Error, NoticeFolderNotRenamed, "The folder could not be renamed to \u201c%1\u201d.",
                   name);
        return;
    }
    // The shown folder moves with it.
    if (IsInside(m_folder, path))
        SetFolder(target + m_folder.mid(path.size()));
}

void TFileManagerForm::DeleteFolder(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString question
        = Text(NoticeTrashFolder, "Move the folder \u201c%1\u201d and everything in it to the trash?")
              .arg(QDir::toNativeSeparators(path));
    if (m_context.Msg().Show(MessageKind::Confirmation, question, ButtonYes | ButtonNo) != ButtonYes)
        return;
    // The question comes first; a root is refused only after it, with the same message as a failed
    // move.
    if (QDir(path).isRoot() || !QFile::moveToTrash(path)) {
        ShowNotice(MessageKind::Error, NoticeNotTrashed, "\u201c%1\u201d could not be moved to the trash.",
                   QDir::toNativeSeparators(path));
        return;
    }
    // The shown folder went with it: show the folder that held it.
    if (IsInside(m_folder, path))
        SetFolder(QFileInfo(path).absolutePath());
}

} // namespace wc
