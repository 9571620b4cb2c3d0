/*
 * Builds, fills and drives the DTP colour library window: construction, mode switching, loading,
 * search, the finder, printing and picture export. The constructor builds the controls, reads both
 * modes' settings from the ini file and calls EnterMode. EnterMode shows the mode's working copy
 * if one exists; otherwise it copies a library file over it. A chosen file goes through
 * CopyOverWorkingCopy, then LoadWorkingCopy, then ShowLibrary, which resets the selection,
 * position and tag chooser and redraws. Printing and the picture export share PrintChips and
 * PaintDtpLibraryPage. The destructor writes the settings back only when the Backup folder could
 * be made.
 */
#include "colour/dtpcolorlibrary_f.h"

#include "colour/colorinfoview_f.h"
#include "colour/libraryfilebrowser.h"
#include "colour/usercolordata_f.h"
#include "imaging/lmshape.h"
#include "shell/appcontext.h"
#include "shell/filenames.h"
#include "shell/inifile.h"
#include "shell/showwindow.h"
#include "shell/uitext.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <new>

namespace wc {

namespace {

// Entries of the "Message" section: not enough memory for the picture, the file could not be written.
enum MessageText { MessageNoPictureMemory = 22, MessageWriteFailed = 30 };

// The largest picture a library is saved as.
constexpr int64_t kMaxImageBytes = int64_t(512) * 1024 * 1024;

// Maps a mode to its slot in m_settings: PANTONE is 0, any other mode is 1.
int ModeIndex(DtpMode mode)
{
    return mode == DtpMode::Pantone ? 0 : 1;
}

} // namespace

// The steps run in a fixed order. BuildControls (through BuildView) creates every label SetTexts
// fills. EnterMode comes last because it needs the browser, the combo boxes and both settings
// entries.
TDTPColorLibraryForm::TDTPColorLibraryForm(AppContext &context, DtpMode mode, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context), m_askName(DialogNameQuestion()),
      m_askPath(DialogPathQuestion()), m_mode(mode)
{
    setObjectName(QStringLiteral("DTPColorLibraryForm"));
    m_texts = context.LoadTexts(QStringLiteral("DTPColorLibrary"));
    BuildControls();
    SetTexts();
    context.ApplyUiFont(this);
    m_editor = new TUserColorDataForm(context, this);
    m_editor->SetCallback([this](TUserColorDataForm::Event event) { EditorEvent(event); });
    m_infoView = new TColorInfoViewForm(context, this);

    // The working copies live in the "Backup" folder; without it no setting is read or written.
    const QString backup = QFileInfo(DtpWorkingCopy(context.DataFolder(), mode)).path();
    // mkpath also succeeds when the folder already exists, so the warning appears only when it
    // cannot be made. m_settingsUsable false then gives ReadDtpSettings an empty IniFile and makes
    // the destructor skip writing.
    if (!QDir().mkpath(backup)) {
        m_settingsUsable = false;
        context.Msg().Show(MessageKind::Warning, QStringLiteral("The Directory can not be created."), ButtonOk);
    }
    const IniFile ini(context.DataFile(QString::fromLatin1(kColorLibraryIni)));
    // Both modes' settings are read once here, so a later mode switch reads no file.
    for (DtpMode m : {DtpMode::Pantone, DtpMode::UserDtp})
        m_settings[size_t(ModeIndex(m))]
            = ReadDtpSettings(m_settingsUsable ? ini : IniFile(), m, context.DataFolder());
    EnterMode();
}

TDTPColorLibraryForm::~TDTPColorLibraryForm()
{
    if (!m_settingsUsable)
        return;
    // Only the current mode's folder is taken from the browser. The other mode's entry got its
    // folder when the window left that mode.
    m_settings[size_t(ModeIndex(m_mode))].directoryName = m_browser->Folder();
    IniFile ini(m_context.DataFile(QString::fromLatin1(kColorLibraryIni)));
    for (DtpMode m : {DtpMode::Pantone, DtpMode::UserDtp})
        WriteDtpSettings(ini, m, m_settings[size_t(ModeIndex(m))]);
    ini.Save();
}

QString TDTPColorLibraryForm::Text(int n, const char *fallback) const
{
    const QString t = m_texts.Get(n);
    // An empty table entry falls back to the built-in English text; a non-empty one passes through
    // UiText.
    return t.isEmpty() ? QString::fromUtf8(fallback) : UiText(t);
}

void TDTPColorLibraryForm::BuildControls()
{
    auto *layout = new QHBoxLayout(this);
    auto *side = new QVBoxLayout;
    m_lbLibrary = new QLabel(this);
    m_cbLibrary = new QComboBox(this);
    m_cbLibrary->setObjectName(QStringLiteral("cbLibrary"));
    side->addWidget(m_lbLibrary);
    side->addWidget(m_cbLibrary);
    m_browser = new TLibraryFileBrowser(this);
    side->addWidget(m_browser, 1);

    auto *modes = new QGridLayout;
    m_fileModes = MakeFileModeButtons(this, modes);
    side->addLayout(modes);
    m_lbFileName = new QLabel(this);
    m_edFileName = new QLineEdit(this);
    m_edFileName->setObjectName(QStringLiteral("edFileName"));
    m_btSave = new QPushButton(QStringLiteral("Save"), this);
    m_btSave->setObjectName(QStringLiteral("btSave"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_edFileName, 1);
    fileRow->addWidget(m_btSave);
    side->addWidget(m_lbFileName);
    side->addLayout(fileRow);
    m_btAllToPalette = new QPushButton(this);
    m_btAllToPalette->setObjectName(QStringLiteral("btAllToPalette"));
    m_btMake = new QPushButton(QStringLiteral("make"), this);
    m_btMake->setObjectName(QStringLiteral("btMake"));
    side->addWidget(m_btAllToPalette);
    side->addWidget(m_btMake);
    layout->addLayout(side);

    auto *view = new QWidget(this);
    view->setObjectName(QStringLiteral("pnView"));
    BuildView(view);
    layout->addWidget(view, 1);
    resize(1000, 700);

    // QComboBox emits activated only on a user's choice, not on setCurrentIndex. Because of that,
    // EnterMode and ChooseLibrary can set the combo without loading the library again.
    connect(m_cbLibrary, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            ChooseLibrary(m_cbLibrary->itemText(index));
    });
    connect(m_fileModes, &QButtonGroup::idClicked, this, [this](int id) { SetFileMode(FileMode(id)); });
    connect(m_browser, &TLibraryFileBrowser::FileDoubleClicked, this, &TDTPColorLibraryForm::FileDoubleClicked);
    connect(m_browser, &TLibraryFileBrowser::FileClicked, this, [this](const QString &path) {
        // In Save mode, clicking a file puts its name into the field, so Save writes over it after
        // the confirmation in SaveToTypedName.
        if (m_fileMode == FileMode::Save)
            m_edFileName->setText(QFileInfo(path).fileName());
    });
    connect(m_edFileName, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Only in Save As does typing control the button; SetFileMode sets the button's state on
        // each mode change.
        if (m_fileMode == FileMode::SaveAs)
            m_btSave->setEnabled(!text.isEmpty());
    });
    connect(m_edFileName, &QLineEdit::returnPressed, this, [this] {
        if (m_fileMode == FileMode::Save || m_fileMode == FileMode::SaveAs)
            SaveToTypedName();
    });
    connect(m_btSave, &QPushButton::clicked, this, &TDTPColorLibraryForm::SaveToTypedName);
    connect(m_btAllToPalette, &QPushButton::clicked, this, &TDTPColorLibraryForm::AllToPalette);
    connect(m_btMake, &QPushButton::clicked, this, &TDTPColorLibraryForm::MakeBook);
}

void TDTPColorLibraryForm::SetTexts()
{
    m_lbLibrary->setText(Text(TextLibrary, "Library"));
    m_lbTag->setText(Text(TextTag, "Tag"));
    m_lbFileName->setText(Text(TextFileName, "File Name"));
    m_lbPage->setText(Text(TextPage, "Page"));
    m_btAllToPalette->setText(Text(TextAllToPalette, "All to Palette"));
    // The view panel is found by its object name because no member keeps a pointer to it.
    if (QWidget *view = findChild<QWidget *>(QStringLiteral("pnView")))
        view->setToolTip(Text(TextSwatchHint,
                              "Click: select. Right click: edit the colour or show its information. "
                              "Double click: put the colour on the palette."));
}

void TDTPColorLibraryForm::ShowWindow()
{
    ShowInPlace(this);
}

void TDTPColorLibraryForm::SetLibraryMode(DtpMode mode)
{
    if (mode == m_mode)
        return;
    // If the user keeps the unsaved edits, the mode stays as it was.
    if (!AskToDropChanges())
        return;
    // The folder is stored under the mode being left, before m_mode changes, because EnterMode
    // reads the new mode's entry.
    m_settings[size_t(ModeIndex(m_mode))].directoryName = m_browser->Folder();
    m_mode = mode;
    EnterMode();
}

void TDTPColorLibraryForm::EnterMode()
{
    const bool dtp = m_mode == DtpMode::UserDtp;
    setWindowTitle(dtp ? Text(TextDtpCaption, "DTP Color Library")
                       : Text(TextPantoneCaption, "PANTONE Color Library"));
    // In PANTONE mode only the Read button is visible; SetFileMode also forces Read outside DTP
    // mode.
    for (FileMode m : {FileMode::Save, FileMode::SaveAs, FileMode::Rename, FileMode::Delete})
        m_fileModes->button(int(m))->setVisible(dtp);
    m_edFileName->setVisible(dtp);
    m_btSave->setVisible(dtp);
    m_lbFileName->setVisible(dtp);
    SetFileMode(FileMode::Read);

    m_cbLibrary->clear();
    m_cbLibrary->addItems(LibraryNames());
    const DtpLibrarySettings &settings = m_settings[size_t(ModeIndex(m_mode))];
    m_browser->SetPattern(DtpFilePattern(m_mode));
    // When SetFolder reports failure for the stored folder, the browser falls back to the book
    // folder.
    if (!m_browser->SetFolder(settings.directoryName))
        m_browser->SetFolder(DtpBookFolder(m_context.DataFolder()));
    m_libraryName = QFileInfo(settings.fileName).completeBaseName();
    m_browser->SelectFile(settings.fileName);
    // A name that is not a book of the list, such as a ".ucl" file in DTP mode, gives −1; the
    // combo then keeps the index addItems gave it.
    const int i = m_cbLibrary->findText(m_libraryName);
    if (i >= 0)
        m_cbLibrary->setCurrentIndex(i);

    // The working copy stays between runs; without one the mode's file (or the first of its list) is
    // copied.
    m_modified = false;
    if (QFileInfo::exists(DtpWorkingCopy(m_context.DataFolder(), m_mode))) {
        LoadWorkingCopy();
        return;
    }
    // Example: the settings name "a.ucl", which is not in the folder, while the browser lists
    // "x.ucl" and "y.ucl"; then x.ucl is copied. With no file at all, an empty library without a
    // name is shown.
    QString source = QDir(m_browser->Folder()).filePath(settings.fileName);
    if (!QFileInfo::exists(source) && !m_browser->FileNames().isEmpty())
        source = m_browser->FilePath(m_browser->FileNames().first());
    if (QFileInfo::exists(source))
        LoadLibraryFile(source);
    else
        ShowLibrary(TDtpColorLibrary(), QString());
}

QStringList TDTPColorLibraryForm::LibraryNames() const
{
    return DtpBookNames(DtpBookFolder(m_context.DataFolder()));
}

bool TDTPColorLibraryForm::AskToDropChanges()
{
    if (!m_modified)
        return true;
    const int answer = m_context.Msg().Show(
        MessageKind::Confirmation,
        Text(TextUnsaved, "The library shown has changes that are not saved in a library file. Drop them?"),
        ButtonOk | ButtonCancel);
    // Any answer but OK, including closing the box, keeps the changes.
    return answer == ButtonOk;
}

void TDTPColorLibraryForm::ReportFailure(const QString &path, const QString &cause)
{
    QString text = QDir::toNativeSeparators(path);
    if (!cause.isEmpty())
        text += QLatin1Char('\n') + cause;
    m_context.Msg().Error(text);
}

void TDTPColorLibraryForm::ReportLoadFailure(const QString &path, LibraryReadStatus status, const QString &problem)
{
    QString cause = m_context.MessageTexts().Get(LibraryReadMessage(status));
    if (!problem.isEmpty())
        cause += QLatin1Char('\n') + problem;
    ReportFailure(path, cause);
}

bool TDTPColorLibraryForm::CopyOverWorkingCopy(const QString &source)
{
    // The file is read first, so that a file that is no library leaves the working copy as it was.
    TDtpColorLibrary library;
    QString problem;
    const LibraryReadStatus status = LoadDtpColorLibrary(source, &library, &problem);
    if (status != LibraryReadStatus::Ok) {
        ReportLoadFailure(source, status, problem);
        return false;
    }
    // The question comes only after a successful read, so the user is asked only about a file that
    // can replace the working copy. Refusing changes nothing.
    if (!AskToDropChanges())
        return false;
    const QString workingCopy = DtpWorkingCopy(m_context.DataFolder(), m_mode);
    if (!CopyLibraryFile(source, workingCopy, &problem)) {
        ReportFailure(workingCopy,
                      Text(TextWorkingCopy, "The working copy could not be written.") + QLatin1Char('\n')
                          + problem);
        return false;
    }
    // The file name is recorded only after the copy succeeds.
    m_modified = false;
    DtpLibrarySettings &settings = m_settings[size_t(ModeIndex(m_mode))];
    settings.fileName = QFileInfo(source).fileName();
    // The working copy is read back instead of using the library read above, so the view shows
    // what was written.
    return LoadWorkingCopy();
}

bool TDTPColorLibraryForm::ChooseLibrary(const QString &name)
{
    const QString folder = DtpBookFolder(m_context.DataFolder());
    // Only a plain name is joined to the book folder; any other name returns false without a
    // message.
    if (!IsPlainName(name + QStringLiteral(".pcl")))
        return false;
    if (!CopyOverWorkingCopy(QDir(folder).filePath(name + QStringLiteral(".pcl"))))
        return false;
    m_settings[size_t(ModeIndex(m_mode))].directoryName = folder;
    // The browser's selection follows only when it already shows the book folder; otherwise the
    // browser stays on its own folder.
    if (QDir(m_browser->Folder()) == QDir(folder))
        m_browser->SelectFile(name + QStringLiteral(".pcl"));
    const int i = m_cbLibrary->findText(name);
    if (i >= 0)
        m_cbLibrary->setCurrentIndex(i);
    return true;
}

bool TDTPColorLibraryForm::LoadLibraryFile(const QString &path)
{
    if (!CopyOverWorkingCopy(path))
        return false;
    // Likewise, a file outside the browser's folder loads without changing the selection.
    if (QDir(QFileInfo(path).path()) == QDir(m_browser->Folder()))
        m_browser->SelectFile(QFileInfo(path).fileName());
    return true;
}

bool TDTPColorLibraryForm::LoadWorkingCopy()
{
    const QString workingCopy = DtpWorkingCopy(m_context.DataFolder(), m_mode);
    TDtpColorLibrary library;
    QString problem;
    const LibraryReadStatus status = LoadDtpColorLibrary(workingCopy, &library, &problem);
    // The shown name comes from the settings' file name, not from the working copy.
    // completeBaseName drops only the last suffix: "coated.v2.pcl" gives "coated.v2".
    m_libraryName = QFileInfo(m_settings[size_t(ModeIndex(m_mode))].fileName).completeBaseName();
    if (status != LibraryReadStatus::Ok) {
        ReportLoadFailure(workingCopy, status, problem);
        // On EndsEarly, the colours read before the end are still shown; any other failure shows
        // an empty library. Both cases return false.
        ShowLibrary(status == LibraryReadStatus::EndsEarly ? std::move(library) : TDtpColorLibrary(),
                    m_libraryName);
        return false;
    }
    return ShowLibrary(std::move(library), m_libraryName);
}

bool TDTPColorLibraryForm::ShowLibrary(TDtpColorLibrary library, const QString &name)
{
    m_library = std::move(library);
    m_libraryName = name;
    // The selection and page are reset because indexes into the old library mean nothing in the
    // new one.
    m_selected = -1;
    m_position = 0;
    m_tags = DtpChooserTags(m_library);
    m_tagChoice = DtpInitialTagChoice(m_tags);
    const QString book = DtpBookLabel(m_library, m_context.Codepage());
    m_lbBookName->setText(book);
    m_lbBookName->setVisible(!book.isEmpty());
    m_cbTag->clear();
    for (uint8_t tag : m_tags)
        m_cbTag->addItem(DtpTagDisplayName(tag));
    m_cbTag->setCurrentIndex(m_tagChoice);
    // The page scrollbar's range is derived from the colour count.
    m_sbPage->setRange(0, DtpMaxPosition(m_library.Count()));
    Redraw();
    return true;
}

bool TDTPColorLibraryForm::SearchByText(const QString &text, TColorData *out, bool exact, bool fromCurrent)
{
    if (text.isEmpty())
        return false;
    // m_selected is passed as the starting point that a fromCurrent search continues from; it is
    // −1 when nothing is selected.
    const int i = SearchDtpText(m_library, m_tags, text, exact, fromCurrent, m_selected, m_context.Codepage());
    if (i < 0)
        return false;
    // A null out skips the copy, but the view still moves to the colour found.
    if (out)
        *out = DtpFoundColor(m_library.colors[size_t(i)], m_context.Encode(m_libraryName));
    GoTo(i);
    return true;
}

bool TDTPColorLibraryForm::NearestColor(const RGBQuad &target, TColor *screenColor, QString *label)
{
    // A negative index leaves the outputs, selection and view as they were.
    const int i = NearestDtpColor(m_library, target);
    if (i < 0)
        return false;
    if (screenColor)
        *screenColor = m_library.colors[size_t(i)].color.GetColor();
    if (label)
        *label = LabelOf(i);
    GoTo(i);
    return true;
}

std::vector<PrintChip> TDTPColorLibraryForm::PrintChips() const
{
    std::vector<PrintChip> chips;
    chips.reserve(m_library.colors.size());
    for (const TDtpColor &c : m_library.colors) {
        // Each chip gets one text line per chooser tag, in chooser order. This is why the page
        // count is given the tag count as its line count.
        PrintChip chip {QColor(c.color.rgb.red, c.color.rgb.green, c.color.rgb.blue), {}};
        for (uint8_t tag : m_tags)
            chip.texts << DtpTagValue(c, tag, m_context.Codepage());
        chips.push_back(std::move(chip));
    }
    return chips;
}

bool TDTPColorLibraryForm::PrintLibraryTo(QPrinter &printer, ChipSize size, int firstPage, int pageCount)
{
    const std::vector<PrintChip> chips = PrintChips();
    const int lines = int(m_tags.size());
    printer.setDocName(DtpLibraryDocumentTitle(m_libraryName));
    // The page counter and the page painter capture chips by reference; they are used only during
    // this call.
    return PaintLibraryPages(
        printer, [&](const QSize &page) { return DtpLibraryPageCount(int(chips.size()), page, size, lines); },
        [&](QPainter &painter, const QSize &page, int index) {
            PaintDtpLibraryPage(painter, page, chips, size, index, m_libraryName);
        },
        firstPage, pageCount);
}

bool TDTPColorLibraryForm::PrintLibrary(ChipSize size, int copies, LibraryPrintMode mode, int firstPage,
                                        int pageCount)
{
    const std::vector<PrintChip> chips = PrintChips();
    const int lines = int(m_tags.size());
    const bool ok = RunLibraryPrint(
        this, mode, copies, DtpLibraryDocumentTitle(m_libraryName),
        [&](const QSize &page) { return DtpLibraryPageCount(int(chips.size()), page, size, lines); },
        [&](QPainter &painter, const QSize &page, int index) {
            PaintDtpLibraryPage(painter, page, chips, size, index, m_libraryName);
        },
        firstPage, pageCount);
    // A failed print run shows one generic error naming the window's object name,
    // "DTPColorLibraryForm".
    if (!ok)
        m_context.Msg().Error(QStringLiteral("Unknown Error in ") + objectName());
    return ok;
}

QStringList TDTPColorLibraryForm::ImageFormats()
{
    const QList<QByteArray> written = QImageWriter::supportedImageFormats();
    QStringList formats;
    // The list keeps this fixed order and drops any format QImageWriter does not report.
    for (const char *format : {"bmp", "jpg", "pct", "pcx", "png", "psd", "ras", "tga", "tif"})
        if (written.contains(QByteArray(format)))
            formats << QString::fromLatin1(format);
    return formats;
}

bool TDTPColorLibraryForm::SaveLibraryImage(const QString &path, ChipSize size)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The extension is checked before any painting, in lower case: "lib.PNG" is checked as "png".
    if (!ImageFormats().contains(suffix)) {
        ReportFailure(path, m_context.MessageTexts().Get(MessageWriteFailed));
        return false;
    }
    // Pages of A4 paper inside 10 mm margins at 160 dots per inch, one under the other.
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                             QPageLayout::Millimeter);
    // At 160 dpi the printable area is 190 × 277 mm, which gives about 1197 × 1745 pixels per
    // page.
    const QSize page = layout.paintRectPixels(kLibraryPrintDpi).size();
    const std::vector<PrintChip> chips = PrintChips();
    const int pages = DtpLibraryPageCount(int(chips.size()), page, size, int(m_tags.size()));
    // The size is checked in 64 bits before allocating, at 4 bytes per RGB32 pixel. One page of
    // about 1197 × 1745 pixels needs about 8.4 MB, so about 64 pages fit under 512 MiB.
    if (int64_t(page.width()) * page.height() * pages * 4 > kMaxImageBytes) {
        m_context.ShowMessage(MessageKind::Error, MessageNoPictureMemory);
        return false;
    }
    QImage picture;
    try {
        // QImage gives a null image when its memory cannot be had; a thrown bad_alloc is turned
        // into the same null image, so both reach one message.
        picture = QImage(page.width(), page.height() * pages, QImage::Format_RGB32);
    } catch (const std::bad_alloc &) {
        picture = QImage();
    }
    if (picture.isNull()) {
        m_context.ShowMessage(MessageKind::Error, MessageNoPictureMemory);
        return false;
    }
    // Example: 160 / 0.0254 ≈ 6299.2, and adding 0.5 before truncating gives 6299 dots per metre.
    picture.setDotsPerMeterX(int(kLibraryPrintDpi / 0.0254 + 0.5));
    picture.setDotsPerMeterY(int(kLibraryPrintDpi / 0.0254 + 0.5));
    QPainter painter(&picture);
    for (int i = 0; i < pages; ++i) {
        painter.save();
        // Page i is painted i page heights down; save and restore keep the translations from
        // adding up.
        painter.translate(0, i * page.height());
        PaintDtpLibraryPage(painter, page, chips, size, i, m_libraryName);
        painter.restore();
    }
    // Painting is finished before the picture is handed to the writer.
    painter.end();
    // The format is given explicitly from the extension rather than guessed by the writer.
    QImageWriter writer(path, suffix.toLatin1());
    if (!writer.write(picture)) {
        ReportFailure(path, writer.errorString());
        return false;
    }
    return true;
}

bool TDTPColorLibraryForm::SaveLibraryImageAs(ChipSize size)
{
    QStringList filters;
    for (const QString &format : ImageFormats())
        filters << QStringLiteral("%1 (*.%2)").arg(format.toUpper(), format);
    const std::optional<QString> path = m_askPath(this, Text(TextSaveImage, "Save the library as a picture"),
                                                  m_context.DataFolder(), filters.join(QStringLiteral(";;")), true);
    // A cancelled dialog returns false without a message.
    return path && SaveLibraryImage(*path, size);
}

} // namespace wc
