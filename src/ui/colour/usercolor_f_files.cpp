// The file commands of the user colour library window: the modes of a double-click in the file list,
// File Save, New and Make Folder.
#include "colour/usercolor_f.h"

#include "colour/libraryfilebrowser.h"
#include "shell/appcontext.h"
#include "shell/filenames.h"
#include "shell/uitext.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace wc {

namespace {

// Added by WithExtension to every typed name for renaming, File Save and New.
const QString kExtension = QStringLiteral(".ucl");

// Entries of the "Common" section: the rename question's title and prompt.
enum CommonText { CommonRename = 23, CommonNewName = 75 };
// Entries of the "Message" section: no name typed, an entry to check.
enum MessageText { MessageNameExists = 4, MessageCannotCreate = 25 };

} // namespace

void TUserColorLibForm::SetMode(Mode mode)
{
    // The mode is stored before the field is cleared: clear() sends textChanged, whose handler
    // must already see the new mode. Checking the button keeps the group right when code changes
    // the mode.
    m_mode = mode;
    if (QAbstractButton *button = m_modes->button(int(mode)))
        button->setChecked(true);
    if (mode == Mode::SaveAs) {
        m_edFileName->clear();
        m_edFileName->setFocus();
    }
    m_btFileSave->setEnabled(mode == Mode::SaveAs);
}

QString TUserColorLibForm::CommonText(int n, const char *fallback) const
{
    // Uses the built-in English text when the "Common" section has nothing for entry n.
    const QString t = m_context.CommonTexts().Get(n);
    return t.isEmpty() ? QString::fromUtf8(fallback) : UiText(t);
}

std::optional<QString> TUserColorLibForm::AskPlainName(const QString &title, const QString &prompt)
{
    // Asks through m_askName, which SetNameQuestion can replace; the warning is shown each time
    // the answer is not one plain name.
    return wc::AskPlainName(m_askName, this, title, prompt, [this] { m_context.Msg().Warn(NotPlainNameText()); });
}

QString TUserColorLibForm::NotPlainNameText() const
{
    return Text(TextNotPlainName,
                "Please type one plain name: not empty, without \"/\" or \"\\\", not \".\" or \"..\".");
}

void TUserColorLibForm::FileDoubleClicked(const QString &path)
{
    switch (m_mode) {
    case Mode::Read:
        // The palette's library path follows only a read that succeeded.
        if (ReadLibrary(path) && m_link)
            m_link->SetLibraryPath(path);
        break;
    case Mode::Save:
        WriteLibrary(path);
        break;
    case Mode::SaveAs:
        return; // a click puts the name into the field; File Save writes
    case Mode::Delete:
        MoveToTrash(path);
        break;
    case Mode::Rename:
        RenameFile(path);
        break;
    }
    // Every mode but Save As goes back to Read after one double-click, whether the command worked
    // or not.
    SetMode(Mode::Read);
}

bool TUserColorLibForm::FolderDoubleClicked(const QString &folder)
{
    // Outside Delete mode false comes back and the double-click on a folder is not taken here.
    if (m_mode != Mode::Delete)
        return false;
    MoveToTrash(folder);
    SetMode(Mode::Read);
    return true;
}

bool TUserColorLibForm::MoveToTrash(const QString &path)
{
    QFile file(path);
    // QFile's error string becomes the cause of the failure message.
    if (!file.moveToTrash()) {
        ReportFailure(path, file.errorString());
        return false;
    }
    m_browser->Refresh();
    return true;
}

void TUserColorLibForm::RenameFile(const QString &path)
{
    const std::optional<QString> name
        = AskPlainName(CommonText(CommonRename, "Rename"), CommonText(CommonNewName, "New name:"));
    if (!name)
        return;
    // The new name stays in the file's own folder and always gets ".ucl". An existing target is
    // refused, never overwritten.
    const QString target = QDir(QFileInfo(path).path()).filePath(WithExtension(*name, kExtension));
    if (QFileInfo::exists(target)) {
        ReportFailure(target, m_context.MessageTexts().Get(MessageNameExists));
        return;
    }
    QFile file(path);
    if (!file.rename(target)) {
        ReportFailure(path, file.errorString());
        return;
    }
    // When the renamed file is the one shown, path and caption follow it, so later saves go to the
    // new name.
    if (QFileInfo(path) == QFileInfo(m_path)) {
        m_path = target;
        setWindowTitle(QDir::toNativeSeparators(target) + QStringLiteral("[*]"));
    }
    m_browser->Refresh();
    m_browser->SelectFile(QFileInfo(target).fileName());
}

bool TUserColorLibForm::FileSave()
{
    // The name is trimmed first; a name that is not plain beeps, warns and selects the field for
    // retyping.
    const QString typed = m_edFileName->text().trimmed();
    if (!IsPlainName(typed)) {
        QApplication::beep();
        m_context.Msg().Warn(NotPlainNameText());
        m_edFileName->setFocus();
        m_edFileName->selectAll();
        return false;
    }
    // Writes into the browser's current folder; WriteLibrary asks before writing over another
    // existing file, and the mode goes back to Read only after a write.
    const bool written = WriteLibrary(m_browser->FilePath(WithExtension(typed, kExtension)));
    if (written)
        SetMode(Mode::Read);
    return written;
}

void TUserColorLibForm::NewLibrary()
{
    const std::optional<QString> name
        = AskPlainName(QStringLiteral("New"), Text(TextNewName, "Name of the new library:"));
    if (!name)
        return;
    const QString path = m_browser->FilePath(WithExtension(*name, kExtension));
    // A file of that name already there is not written over, only selected; otherwise an empty
    // library is created. The new library is not shown.
    if (!QFileInfo::exists(path) && !SaveUserColorLibrary(path, {})) {
        ReportFailure(path, m_context.MessageTexts().Get(MessageCannotCreate));
        return;
    }
    m_browser->Refresh();
    m_browser->SelectFile(QFileInfo(path).fileName());
}

void TUserColorLibForm::MakeFolder()
{
    const std::optional<QString> name
        = AskPlainName(QStringLiteral("Make Folder"), Text(TextFolderName, "Name of the new folder:"));
    if (!name)
        return;
    QDir folder(m_browser->Folder());
    // mkdir fails when the folder already exists, which is reported as a failure to create.
    if (!folder.mkdir(*name)) {
        ReportFailure(folder.filePath(*name), m_context.MessageTexts().Get(MessageCannotCreate));
        return;
    }
    m_browser->Refresh();
}

} // namespace wc
