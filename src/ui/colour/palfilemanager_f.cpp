/*
 * Runs the modal palette file dialog: a file browser, a review palette, six mode buttons and a
 * name field. A click loads a file into the review palette only; a double-click dispatches on the
 * current mode to read, merge, save, rename or delete, then resets to Read. Reading and merging go
 * through Load and then the palette window's TakeFileColours, and saving writes the palette
 * window's shown palette through QSaveFile. Every failure path beeps and posts an error naming the
 * file and cause through Fail.
 */
#include "colour/palfilemanager_f.h"

#include "colour/dib256s.h"
#include "colour/libraryfilebrowser.h"
#include "colour/palette_f.h"
#include "shell/appcontext.h"
#include "shell/filenames.h"
#include "shell/uitext.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace wc {

namespace {

// Added by WithExtension to typed save and rename names; it matches the browser's "*.fcr" pattern.
const QString kExtension = QStringLiteral(".fcr");
// Palette files are a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxPaletteFileSize = 16 * 1024 * 1024;

// Entries of the "Common" section: the rename question's title and prompt.
enum CommonText { CommonRename = 23, CommonNewName = 75 };
// Entries of the "Message" section.
enum MessageText { MessageNotExpectedFormat = 26 };

} // namespace

// Texts load before BuildControls because its captions and hint come from m_texts; the browser's
// pattern and folder are set once here, and ShowModal only refreshes it.
TPFMForm::TPFMForm(AppContext &context, TPaletteForm &palette, QWidget *parent)
    : QDialog(parent), m_context(context), m_palette(palette), m_askName(DialogNameQuestion())
{
    setObjectName(QStringLiteral("PFMForm"));
    setModal(true);
    m_texts = context.LoadTexts(QStringLiteral("PaletteFileManager"));
    BuildControls();
    context.ApplyUiFont(this);
    m_browser->SetPattern(QStringLiteral("*.fcr"));
    m_browser->SetFolder(context.DataFile(QStringLiteral("color")));
}

// Falls back to the given English text when the "PaletteFileManager" section lacks entry `n`.
QString TPFMForm::Text(int n, const char *fallback) const
{
    return TextOr(m_texts, n, fallback);
}

QString TPFMForm::NotPlainNameText() const
{
    return Text(TextNotPlainName,
                "Please type one plain name: not empty, without \"/\" or \"\\\", not \".\" or \"..\".");
}

void TPFMForm::BuildControls()
{
    setWindowTitle(Text(TextCaption, "Palette Files"));
    m_browser = new TLibraryFileBrowser(this);
    m_browser->setObjectName(QStringLiteral("FileBrowser"));
    m_review = new TDIB256Palette(this);
    m_review->setObjectName(QStringLiteral("dpReview"));
    m_review->SetXSquares(10);
    m_review->SetYSquares(8);
    m_review->SetTab(1);
    // Sized for 10 by 8 squares of 18 pixels plus 16 pixels of width: 196 by 144 pixels.
    m_review->setFixedSize(16 + 10 * 18, 8 * 18);
    // The widget is given a pointer, so later SetPalette calls on m_reviewPalette show after an
    // update() without handing it over again.
    m_review->SetPalette(&m_reviewPalette);
    SetHint(m_review, m_texts, TextReviewHint);
    m_lbPoint = new QLabel(this);
    m_lbPoint->setObjectName(QStringLiteral("lbPoint"));

    // The mode names are the system's own texts.
    m_modes = new QButtonGroup(this);
    auto *modeGrid = new QGridLayout;
    const struct
    {
        const char *name;
        const char *text;
        Mode mode;
    } kModes[] = {{"sbRead", "Read", Mode::Read},       {"sbMerge", "Merge", Mode::Merge},
                  {"sbSave", "Save", Mode::Save},       {"sbSaveAs", "Save As", Mode::SaveAs},
                  {"sbRename", "Rename", Mode::Rename}, {"sbDelete", "Delete", Mode::Delete}};
    int i = 0;
    for (const auto &m : kModes) {
        auto *button = new QPushButton(QString::fromLatin1(m.text), this);
        button->setObjectName(QString::fromLatin1(m.name));
        button->setCheckable(true);
        // Enter in the name field saves; it never presses a mode button.
        button->setAutoDefault(false);
        // Button ids are the Mode values, so idClicked maps straight back to a Mode; the six
        // buttons fill three columns and two rows.
        m_modes->addButton(button, int(m.mode));
        modeGrid->addWidget(button, i / 3, i % 3);
        ++i;
    }
    m_modes->button(int(Mode::Read))->setChecked(true);
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int id) { SetMode(Mode(id)); });

    m_edFileName = new QLineEdit(this);
    m_edFileName->setObjectName(QStringLiteral("edFileName"));
    m_btSave = new QPushButton(Text(TextSave, "Save"), this);
    m_btSave->setObjectName(QStringLiteral("btSave"));
    m_btSave->setEnabled(false);
    m_btSave->setAutoDefault(false);
    connect(m_btSave, &QPushButton::clicked, this, &TPFMForm::SaveTyped);
    connect(m_edFileName, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Save is enabled only in Save As mode with a non-blank name; SetMode repeats the test
        // when the mode changes.
        m_btSave->setEnabled(m_mode == Mode::SaveAs && !text.trimmed().isEmpty());
    });
    connect(m_edFileName, &QLineEdit::returnPressed, this, [this] {
        // Enter saves only in Save As mode and does nothing here in any other mode.
        if (m_mode == Mode::SaveAs)
            SaveTyped();
    });

    connect(m_browser, &TLibraryFileBrowser::FileClicked, this, &TPFMForm::FileClicked);
    connect(m_browser, &TLibraryFileBrowser::FileDoubleClicked, this, &TPFMForm::FileDoubleClicked);
    connect(m_review, &TDIB256Palette::OnCursorChange, this,
            [this](int entry) { m_lbPoint->setText(PointText(entry)); });

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(Text(TextFileName, "File Name"), this));
    nameRow->addWidget(m_edFileName);
    nameRow->addWidget(m_btSave);
    auto *right = new QVBoxLayout;
    right->addWidget(m_review);
    right->addWidget(m_lbPoint);
    right->addLayout(modeGrid);
    right->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(m_browser, 1);
    top->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(nameRow);
}

int TPFMForm::ShowModal()
{
    // The review is reset from the working palette on each showing, since an earlier run may have
    // left a clicked file in it.
    m_reviewPalette.SetPalette(m_palette.ShownPalette());
    m_review->update();
    m_browser->Refresh();
    SetMode(Mode::Read);
    return exec();
}

void TPFMForm::SetMode(Mode mode)
{
    m_mode = mode;
    // Checking the button here keeps the group in step when SetMode is called from code rather
    // than by a click.
    if (QAbstractButton *button = m_modes->button(int(mode)))
        button->setChecked(true);
    if (mode == Mode::SaveAs) {
        // Entering Save As clears the field so a clicked file's name does not carry over into the
        // save.
        m_edFileName->clear();
        m_edFileName->setFocus();
    }
    m_btSave->setEnabled(mode == Mode::SaveAs && !m_edFileName->text().trimmed().isEmpty());
}

QString TPFMForm::PointText(int entry) const
{
    const RGBQuad &c = m_reviewPalette.GetColorData(entry).rgb;
    // The shown number is entry - 1 and each channel is 255 minus its RGB value; e.g. entry 5 with
    // red 255, green 0, blue 128 reads "4  0 - 255 - 127".
    return QStringLiteral("%1  %2 - %3 - %4").arg(entry - 1).arg(255 - c.red).arg(255 - c.green).arg(255 - c.blue);
}

// `cause` must point to a string; it is set on each failure: open errors, files over 16 MiB, and
// empty reads, where a device error is told apart from a file that is simply empty.
bool TPFMForm::Load(const QString &path, TPalette *out, QString *cause) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *cause = file.errorString();
        return false;
    }
    if (file.size() > kMaxPaletteFileSize) {
        *cause = m_context.MessageTexts().Get(MessageNotExpectedFormat);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) {
        *cause = file.error() != QFileDevice::NoError ? file.errorString()
                                                      : m_context.MessageTexts().Get(MessageNotExpectedFormat);
        return false;
    }
    out->LoadFromBytes(bytes);
    return true;
}

// The fallback text takes %1 as the path in native separators and %2 as the cause.
void TPFMForm::Fail(int text, const char *fallback, const QString &path, const QString &cause)
{
    QApplication::beep();
    m_context.Msg().Error(Text(text, fallback).arg(QDir::toNativeSeparators(path), cause));
}

void TPFMForm::FileClicked(const QString &path)
{
    TPalette preview;
    QString cause;
    // A file that cannot be loaded leaves the review unchanged and reports nothing; a click is
    // only a preview.
    if (Load(path, &preview, &cause)) {
        m_reviewPalette.SetPalette(preview);
        m_review->update();
    }
    // In Save As the typed name is kept; in the other modes a click fills the field with the file
    // name.
    if (m_mode != Mode::SaveAs)
        m_edFileName->setText(QFileInfo(path).fileName());
}

void TPFMForm::FileDoubleClicked(const QString &path)
{
    // Except for Save As, each mode returns to Read afterwards whether the action succeeded or
    // failed.
    switch (m_mode) {
    case Mode::Read:
        ReadFile(path);
        break;
    case Mode::Merge:
        MergeFile(path);
        break;
    case Mode::Save:
        SaveTo(path);
        break;
    case Mode::SaveAs:
        m_edFileName->setText(QFileInfo(path).fileName());
        return; // "Save" writes
    case Mode::Rename:
        RenameFile(path);
        break;
    case Mode::Delete:
        DeleteFile(path);
        break;
    }
    SetMode(Mode::Read);
}

bool TPFMForm::ReadFile(const QString &path)
{
    return TakeFile(path, false);
}

bool TPFMForm::MergeFile(const QString &path)
{
    return TakeFile(path, true);
}

bool TPFMForm::TakeFile(const QString &path, bool merge)
{
    TPalette file;
    QString cause;
    if (!Load(path, &file, &cause)) {
        Fail(TextCannotRead, "The palette “%1” could not be read: %2", path, cause);
        return false;
    }
    m_palette.TakeFileColours(file, merge);
    // The review is reset from the palette window's shown palette, so it shows the result of the
    // read or merge rather than the file alone.
    m_reviewPalette.SetPalette(m_palette.ShownPalette());
    m_review->update();
    return true;
}

bool TPFMForm::SaveTyped()
{
    const QString typed = m_edFileName->text().trimmed();
    // A name that is not plain is refused with the field refocused and its text selected for
    // retyping.
    if (!IsPlainName(typed)) {
        QApplication::beep();
        m_context.Msg().Warn(NotPlainNameText());
        m_edFileName->setFocus();
        m_edFileName->selectAll();
        return false;
    }
    // The file goes into the browser's current folder with ".fcr" added; an existing file is only
    // written over after an explicit Yes.
    const QString path = m_browser->FilePath(WithExtension(typed, kExtension));
    if (QFileInfo::exists(path)
        && m_context.Msg().Show(MessageKind::Confirmation,
                                Text(TextOverwrite, "“%1” already exists. Do you want to write over it?")
                                    .arg(QDir::toNativeSeparators(path)),
                                ButtonYes | ButtonNo)
            != ButtonYes)
        return false;
    const bool written = SaveTo(path);
    // Only a successful write returns to Read; a failure keeps Save As and the typed name.
    if (written)
        SetMode(Mode::Read);
    return written;
}

bool TPFMForm::SaveTo(const QString &path)
{
    // QSaveFile replaces the target only on commit, so a failed or short write leaves an existing
    // file as it was.
    QSaveFile file(path);
    const QByteArray bytes = m_palette.ShownPalette().ToFileBytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Fail(TextCannotWrite, "The palette “%1” could not be written: %2", path, file.errorString());
        return false;
    }
    m_browser->Refresh();
    // The written file is selected after the refresh so it stays visible in the list.
    m_browser->SelectFile(QFileInfo(path).fileName());
    return true;
}

bool TPFMForm::RenameFile(const QString &path)
{
    const std::optional<QString> name
        = AskPlainName(m_askName, this, TextOr(m_context.CommonTexts(), CommonRename, "Rename"),
                       TextOr(m_context.CommonTexts(), CommonNewName, "New name:"),
                       [this] { m_context.Msg().Warn(NotPlainNameText()); });
    // Cancelling the name question ends the rename without a message.
    if (!name)
        return false;
    // The new name stays in the renamed file's own folder, and an existing target is refused
    // before QFile::rename is tried.
    const QString target = QDir(QFileInfo(path).path()).filePath(WithExtension(*name, kExtension));
    if (QFileInfo::exists(target)) {
        Fail(TextCannotRename, "The palette “%1” could not be renamed: %2", path,
             Text(TextNameTaken, "A file with this name already exists."));
        return false;
    }
    QFile file(path);
    if (!file.rename(target)) {
        Fail(TextCannotRename, "The palette “%1” could not be renamed: %2", path, file.errorString());
        return false;
    }
    m_browser->Refresh();
    m_browser->SelectFile(QFileInfo(target).fileName());
    return true;
}

bool TPFMForm::DeleteFile(const QString &path)
{
    QFile file(path);
    // The file is moved to the trash rather than removed; where the system has no trash,
    // moveToTrash returns false and the error is reported.
    if (!file.moveToTrash()) {
        Fail(TextCannotDelete, "The palette “%1” could not be moved to the trash: %2", path, file.errorString());
        return false;
    }
    m_browser->Refresh();
    return true;
}

} // namespace wc
