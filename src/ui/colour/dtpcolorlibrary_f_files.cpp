// The file commands of the DTP colour library window (Read, and in DTP mode Save, Save As, Rename and
// Delete) and the book maker.
#include "colour/dtpcolorlibrary_f.h"

#include "colour/dtpbookmaker.h"
#include "colour/libraryfilebrowser.h"
#include "shell/appcontext.h"
#include "shell/filenames.h"
#include "shell/statuscodes.h"
#include "shell/uitext.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace wc {

namespace {

// Added to typed names whose extension is not "ucl" in any case.
const QString kExtension = QStringLiteral(".ucl");

// Entries of the "Common" section: the rename question's title and prompt.
enum CommonText { CommonRename = 23, CommonNewName = 75 };
// Entries of the "Message" section.
enum MessageText { MessageNameExists = 4, MessageWriteFailed = 30 };

// Palette files that always keep their names.
bool KeepsItsName(const QString &fileName)
{
    // The comparison ignores case, so "Default.FCR" also keeps its name.
    return fileName.compare(QLatin1String("default.fcr"), Qt::CaseInsensitive) == 0
        || fileName.compare(QLatin1String("textile.fcr"), Qt::CaseInsensitive) == 0;
}

} // namespace

void TDTPColorLibraryForm::SetFileMode(FileMode mode)
{
    // Outside DTP mode, any requested mode becomes Read.
    if (m_mode != DtpMode::UserDtp)
        mode = FileMode::Read;
    m_fileMode = mode;
    // button returns null for an id that has no button; the check then just leaves the group as it
    // is.
    if (QAbstractButton *button = m_fileModes->button(int(mode)))
        button->setChecked(true);
    // Save As starts from an empty field, so the line below disables the button until a name is
    // typed.
    if (mode == FileMode::SaveAs) {
        m_edFileName->clear();
        m_edFileName->setFocus();
    }
    // In Save mode the button stays enabled even with an empty field; SaveToTypedName refuses a
    // name that is not plain.
    m_btSave->setEnabled(mode == FileMode::Save || (mode == FileMode::SaveAs && !m_edFileName->text().isEmpty()));
}

std::optional<QString> TDTPColorLibraryForm::AskPlainName(const QString &title, const QString &prompt)
{
    // The callback shows the plain-name warning when the typed name is refused.
    return wc::AskPlainName(m_askName, this, title, prompt, [this] { m_context.Msg().Warn(NotPlainNameText()); });
}

QString TDTPColorLibraryForm::NotPlainNameText() const
{
    return Text(TextNotPlainName,
                "Please type one plain name: not empty, without \"/\" or \"\\\", not \".\" or \"..\".");
}

void TDTPColorLibraryForm::FileDoubleClicked(const QString &path)
{
    switch (m_fileMode) {
    case FileMode::Read:
        LoadLibraryFile(path);
        break;
    case FileMode::Save:
        SaveToTypedName();
        return; // a refused name stays in Save mode
    case FileMode::SaveAs:
        // In Save As, a double-click does nothing; saving goes through Return in the field or the
        // Save button.
        return;
    case FileMode::Rename:
        RenameFile(path);
        break;
    case FileMode::Delete:
        MoveToTrash(path);
        break;
    }
    // After Read, Rename or Delete the window returns to Read mode, even when the command failed
    // or was cancelled.
    SetFileMode(FileMode::Read);
}

bool TDTPColorLibraryForm::SaveToTypedName()
{
    if (m_mode != DtpMode::UserDtp)
        return false;
    // Surrounding spaces are trimmed so they never become part of the file name.
    const QString typed = m_edFileName->text().trimmed();
    if (!IsPlainName(typed)) {
        QApplication::beep();
        m_context.Msg().Warn(NotPlainNameText());
        m_edFileName->setFocus();
        m_edFileName->selectAll();
        return false;
    }
    // Example: "blue" becomes "blue.ucl", while "Blue.UCL" is kept as typed.
    const QString name = QFileInfo(typed).suffix().compare(QLatin1String("ucl"), Qt::CaseInsensitive) == 0
        ? typed
        : typed + kExtension;
    // Writing over a listed file needs confirmation; Cancel keeps the file and stays in the
    // current mode.
    if (m_browser->Lists(name)) {
        const MessageLookup lookup = [this](int n) { return m_context.MessageTexts().Get(n); };
        if (ReportStatus(Status::FileExists, ButtonOk | ButtonCancel, name, lookup, m_context.Msg()) != ButtonOk)
            return false;
    }
    const QString target = m_browser->FilePath(name);
    QString problem;
    // The working copy is copied, so the file holds the edits shown; m_modified is cleared only
    // after the copy succeeds.
    if (!CopyLibraryFile(DtpWorkingCopy(m_context.DataFolder(), m_mode), target, &problem)) {
        ReportFailure(target, m_context.MessageTexts().Get(MessageWriteFailed) + QLatin1Char('\n') + problem);
        return false;
    }
    m_modified = false;
    // Only DTP mode gets past the first check, so this always selects slot 1.
    m_settings[m_mode == DtpMode::Pantone ? 0 : 1].fileName = name;
    m_libraryName = QFileInfo(name).completeBaseName();
    // Refresh comes before SelectFile so that a newly written file is in the list to select.
    m_browser->Refresh();
    m_browser->SelectFile(name);
    SetFileMode(FileMode::Read);
    return true;
}

void TDTPColorLibraryForm::RenameFile(const QString &path)
{
    const QFileInfo info(path);
    // These names return silently, without asking for a new one.
    if (KeepsItsName(info.fileName()))
        return;
    const QString title = m_context.CommonTexts().Get(CommonRename);
    const QString prompt = m_context.CommonTexts().Get(CommonNewName);
    const std::optional<QString> typed
        = AskPlainName(title.isEmpty() ? QStringLiteral("Rename") : UiText(title),
                       prompt.isEmpty() ? QStringLiteral("New name:") : UiText(prompt));
    if (!typed)
        return;
    const QString name = QFileInfo(*typed).suffix().compare(QLatin1String("ucl"), Qt::CaseInsensitive) == 0
        ? *typed
        : *typed + kExtension;
    const QString target = QDir(info.path()).filePath(name);
    // An existing target is refused rather than overwritten.
    if (QFileInfo::exists(target)) {
        ReportFailure(target, m_context.MessageTexts().Get(MessageNameExists));
        return;
    }
    QFile file(path);
    if (!file.rename(target)) {
        ReportFailure(path, file.errorString());
        return;
    }
    DtpLibrarySettings &settings = m_settings[m_mode == DtpMode::Pantone ? 0 : 1];
    // The settings follow the rename only when the renamed file is the mode's current file in the
    // browser's folder.
    if (settings.fileName == info.fileName() && QDir(info.path()) == QDir(m_browser->Folder())) {
        settings.fileName = name;
        m_libraryName = QFileInfo(name).completeBaseName();
    }
    m_browser->Refresh();
    m_browser->SelectFile(name);
}

void TDTPColorLibraryForm::MoveToTrash(const QString &path)
{
    QFile file(path);
    // On failure, the path and QFile's error text are shown, and the list is not refreshed.
    if (!file.moveToTrash()) {
        const MessageLookup lookup = [this](int n) { return m_context.MessageTexts().Get(n); };
        ReportStatus(Status::NoMemory, ButtonOk,
                     QDir::toNativeSeparators(path) + QLatin1Char('\n') + file.errorString(), lookup,
                     m_context.Msg());
        return;
    }
    m_browser->Refresh();
}

bool TDTPColorLibraryForm::MakeBook()
{
    const std::optional<QString> textPath
        = m_askPath(this, Text(TextChooseText, "Text of the colour book"), m_context.DataFolder(),
                    QStringLiteral("Text (*.txt);;All (*)"), false);
    if (!textPath)
        return false;
    const std::optional<QString> chosen
        = m_askPath(this, Text(TextSaveBook, "Save the colour book as"), DtpBookFolder(m_context.DataFolder()),
                    QStringLiteral("Color Book (*.pcl)"), true);
    if (!chosen)
        return false;
    const QString bookPath = WithExtension(*chosen, QStringLiteral(".pcl"));

    QByteArray text;
    QString problem;
    // The text export is read under the same size limit used for library files.
    const LibraryReadStatus read = ReadLibraryFile(*textPath, kMaxDtpLibraryFileSize, &text, &problem);
    if (read != LibraryReadStatus::Ok) {
        ReportLoadFailure(*textPath, read, problem);
        return false;
    }
    const std::string bookName = m_context.Encode(QFileInfo(bookPath).completeBaseName());
    TDtpColorLibrary book;
    // The column layout comes from BookColumnsFor, applied to the book's encoded name.
    const BookMakeResult result
        = MakeDtpBook(text, bookName, BookColumnsFor(bookName), m_context.Codepage(), &book);
    switch (result.problem) {
    case BookMakeResult::None:
        break;
    case BookMakeResult::TooFewFields:
        ReportFailure(*textPath, Text(TextTooFewFields, "Line %1 lacks a column the book needs.").arg(result.line));
        return false;
    case BookMakeResult::BadValue:
        ReportFailure(
            *textPath,
            Text(TextBadValue, "Line %1 holds a value that is not a number in its range.").arg(result.line));
        return false;
    case BookMakeResult::NoColors:
        ReportFailure(*textPath, Text(TextNoColors, "The text holds no colour."));
        return false;
    }
    // The book is written only after the text has been converted without a problem, so a bad text
    // leaves no book file.
    if (!SaveDtpColorLibrary(bookPath, book)) {
        ReportFailure(bookPath, m_context.MessageTexts().Get(MessageWriteFailed));
        return false;
    }
    m_context.Msg().Inform(QDir::toNativeSeparators(bookPath) + QLatin1Char('\n')
                           + Text(TextBookMade, "The book holds %1 colours.").arg(result.colors));
    // The list is rebuilt so the new book appears in it. The previous choice is kept when still
    // present; otherwise findText's −1 becomes entry 0 through std::max.
    const QString current = m_cbLibrary->currentText();
    m_cbLibrary->clear();
    m_cbLibrary->addItems(LibraryNames());
    m_cbLibrary->setCurrentIndex(std::max(0, m_cbLibrary->findText(current)));
    m_browser->Refresh();
    return true;
}

} // namespace wc
