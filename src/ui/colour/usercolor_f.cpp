/*
 * The user colour library window keeps one list of entries (m_entries) with the path of its file
 * (m_path) and a modified flag. Every change of the whole list, from reading a file or showing a
 * search hit, goes through ShowList, and AskToKeepChanges runs first so unsaved edits are saved,
 * dropped or the change cancelled. Edits arrive from the entry editor through EditorEvent, which
 * works on the index the last right click stored in m_editIndex. The grid, status bar, palette
 * link and printing all read this same list.
 */
#include "colour/usercolor_f.h"

#include "colour/colourlibraries.h"
#include "colour/libraryfilebrowser.h"
#include "colour/usercolordata_f.h"
#include "colour/usercolorgrid.h"
#include "shell/appcontext.h"
#include "shell/binaryio.h"
#include "shell/showwindow.h"
#include "shell/uitext.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace wc {

namespace {
constexpr int kUserLibraryNotWritten = 30; // "Message": the file could not be written
} // namespace

namespace {

// The palette's highest entry that takes library colours.
constexpr int kLastPaletteEntry = 251;

} // namespace

// The payload is the path as counted text followed by the entries in library file form, cut to
// kMaxUserColors first so a drag never holds more than a library can. The first entry is also set
// as plain colour data, so a drop target that only takes colours still gets one. The QMimeData is
// newly allocated and passed to the caller.
QMimeData *MakeUserColorDrag(const std::string &libraryPath, const std::vector<TUserColorEntry> &entries)
{
    QByteArray library;
    WriteUserColorLibrary(std::vector<TUserColorEntry>(
                              entries.begin(), entries.begin() + std::min<size_t>(entries.size(), kMaxUserColors)),
                          &library);
    BinaryWriter out;
    out.CountedText(libraryPath);
    out.Bytes(library.constData(), library.size());
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kUserColorMimeType), out.Buffer());
    if (!entries.empty()) {
        const RGBQuad &c = entries.front().rgb;
        data->setColorData(QColor(c.red, c.green, c.blue));
    }
    return data;
}

// Reads in the order MakeUserColorDrag writes: the counted path (at most 4096 bytes are accepted),
// then everything left as a library. False for a missing format, a failed path read, a library
// status other than Ok or an empty list; the path may already be set when false comes back.
bool ReadUserColorDrag(const QMimeData *data, std::string *libraryPath, std::vector<TUserColorEntry> *entries)
{
    if (!data || !data->hasFormat(QString::fromLatin1(kUserColorMimeType)))
        return false;
    BinaryReader in(data->data(QString::fromLatin1(kUserColorMimeType)));
    *libraryPath = in.CountedText(4096);
    if (in.Failed())
        return false;
    const QByteArray rest = in.ByteArray(in.Remaining());
    return ReadUserColorLibrary(rest, entries) == LibraryReadStatus::Ok && !entries->empty();
}

// The language texts are loaded before BuildControls and SetTexts use them. The editor is created
// after the controls and calls back into EditorEvent.
TUserColorLibForm::TUserColorLibForm(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context), m_askName(DialogNameQuestion())
{
    setObjectName(QStringLiteral("UserColorLibForm"));
    m_texts = context.LoadTexts(QStringLiteral("UserColor"));
    BuildControls();
    SetTexts();
    context.ApplyUiFont(this);
    m_editor = new TUserColorDataForm(context, this);
    m_editor->SetCallback([this](TUserColorDataForm::Event event) { EditorEvent(event); });

    // The folder tree starts at the data folder's "color" folder with the library files.
    m_browser->SetPattern(QStringLiteral("*.ucl"));
    m_browser->SetFolder(m_context.DataFile(QStringLiteral("color")));
    // Until a library is read or written, the path is "noname.ucl" in the browser's folder. The
    // "[*]" in every caption lets setWindowModified show unsaved changes.
    m_path = QDir(m_browser->Folder()).filePath(QStringLiteral("noname.ucl"));
    setWindowTitle(QDir::toNativeSeparators(m_path) + QStringLiteral("[*]"));
    move(40, 80);
}

TUserColorLibForm::~TUserColorLibForm() = default;

// Uses the built-in English text when the "UserColor" section has nothing for entry n; a text
// found goes through UiText.
QString TUserColorLibForm::Text(int n, const char *fallback) const
{
    const QString t = m_texts.Get(n);
    return t.isEmpty() ? QString::fromUtf8(fallback) : UiText(t);
}

void TUserColorLibForm::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    auto *side = new QVBoxLayout;

    m_browser = new TLibraryFileBrowser(this);
    side->addWidget(m_browser, 1);

    auto *modes = new QGridLayout;
    // The button ids are Mode values: idClicked below casts the id straight to Mode.
    m_modes = MakeFileModeButtons(this, modes);
    side->addLayout(modes);

    m_lbFileName = new QLabel(this);
    m_edFileName = new QLineEdit(this);
    m_edFileName->setObjectName(QStringLiteral("edFileName"));
    m_btFileSave = new QPushButton(QStringLiteral("File Save"), this);
    m_btFileSave->setObjectName(QStringLiteral("btFileSave"));
    m_btFileSave->setEnabled(false);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_edFileName, 1);
    fileRow->addWidget(m_btFileSave);
    side->addWidget(m_lbFileName);
    side->addLayout(fileRow);

    m_btNew = new QPushButton(QStringLiteral("New"), this);
    m_btNew->setObjectName(QStringLiteral("btNew"));
    m_btMakeFolder = new QPushButton(QStringLiteral("Make Folder"), this);
    m_btMakeFolder->setObjectName(QStringLiteral("btMakeFolder"));
    m_btLoadAll = new QPushButton(QStringLiteral("Load All on Palette"), this);
    m_btLoadAll->setObjectName(QStringLiteral("btLoadAllOnPalette"));
    auto *commands = new QHBoxLayout;
    commands->addWidget(m_btNew);
    commands->addWidget(m_btMakeFolder);
    side->addLayout(commands);
    side->addWidget(m_btLoadAll);

    m_grid = new TUserColorGrid(this);
    // The grid draws from m_entries through a pointer, so a change of the list shows only after
    // Repaint.
    m_grid->SetEntries(&m_entries, &m_context.Codepage());
    // The grid's selected indexes become entries in the order given; the path goes into the drag
    // as bytes of the UI code page.
    m_grid->SetDragData([this](const std::vector<int> &indexes) {
        std::vector<TUserColorEntry> dragged;
        for (int i : indexes)
            dragged.push_back(m_entries[size_t(i)]);
        return MakeUserColorDrag(m_context.Encode(m_path), dragged);
    });
    body->addLayout(side);
    body->addWidget(m_grid, 1);
    layout->addLayout(body, 1);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_statusBar->setSizeGripEnabled(false);
    layout->addWidget(m_statusBar);
    resize(1000, 640);

    connect(m_modes, &QButtonGroup::idClicked, this, [this](int id) { SetMode(Mode(id)); });
    connect(m_browser, &TLibraryFileBrowser::FileDoubleClicked, this, &TUserColorLibForm::FileDoubleClicked);
    // A single click copies the file's name into the field only in Save As mode, so File Save can
    // then write over that file.
    connect(m_browser, &TLibraryFileBrowser::FileClicked, this, [this](const QString &path) {
        if (m_mode == Mode::SaveAs)
            m_edFileName->setText(QFileInfo(path).fileName());
    });
    m_browser->SetFolderAction([this](const QString &folder) { return FolderDoubleClicked(folder); });
    // Typing enables File Save only in Save As mode, the same rule SetMode applies when the mode
    // changes.
    connect(m_edFileName, &QLineEdit::textChanged, this,
            [this] { m_btFileSave->setEnabled(m_mode == Mode::SaveAs); });
    connect(m_edFileName, &QLineEdit::returnPressed, this, [this] {
        if (m_mode == Mode::SaveAs)
            FileSave();
    });
    connect(m_btFileSave, &QPushButton::clicked, this, &TUserColorLibForm::FileSave);
    connect(m_btNew, &QPushButton::clicked, this, &TUserColorLibForm::NewLibrary);
    connect(m_btMakeFolder, &QPushButton::clicked, this, &TUserColorLibForm::MakeFolder);
    connect(m_btLoadAll, &QPushButton::clicked, this, &TUserColorLibForm::LoadAllOnPalette);
    connect(m_grid, &TUserColorGrid::CellRightClicked, this, &TUserColorLibForm::CellRightClicked);
    connect(m_grid, &TUserColorGrid::EntryDoubleClicked, this, &TUserColorLibForm::PutOnPalette);
    connect(m_grid, &TUserColorGrid::CellPointed, this, [this](int row, int column) {
        // A negative row or an index past the last entry clears the status bar instead of showing
        // a text.
        const int i = UserGridIndex(row, column);
        if (row >= 0 && i < int(m_entries.size()))
            m_statusBar->showMessage(PointText(i));
        else
            m_statusBar->clearMessage();
    });
}

void TUserColorLibForm::SetTexts()
{
    m_lbFileName->setText(Text(TextFileName, "File Name"));
    m_grid->setToolTip(Text(TextGridHint,
                            "Right click: edit a colour, or add one after the last. Double click: put "
                            "the colour on the palette."));
}

void TUserColorLibForm::ShowWindow()
{
    StartReading();
    ShowInPlace(this);
}

// Runs once. The first file is read only when the list is empty and unchanged, so a list shown by
// ReadLibrary or a search before the first show stays.
void TUserColorLibForm::StartReading()
{
    if (m_started)
        return;
    m_started = true;
    // The first library of the list, unless the palette has shown one already.
    const QStringList files = m_browser->FileNames();
    if (!files.isEmpty() && m_entries.empty() && !m_modified)
        ReadLibrary(m_browser->FilePath(files.first()));
}

// Takes the entries by value and moves them in. The list shown is then unmodified. The browser
// marks the file only when it lies in the browser's current folder, since SelectFile takes a bare
// file name.
void TUserColorLibForm::ShowList(const QString &path, std::vector<TUserColorEntry> entries)
{
    m_entries = std::move(entries);
    m_path = path;
    setWindowTitle(QDir::toNativeSeparators(path) + QStringLiteral("[*]"));
    m_grid->clearSelection();
    m_grid->Repaint();
    SetModified(false);
    const QFileInfo info(path);
    if (QDir(info.path()) == QDir(m_browser->Folder()))
        m_browser->SelectFile(info.fileName());
}

void TUserColorLibForm::SetModified(bool modified)
{
    m_modified = modified;
    setWindowModified(modified);
}

// True lets the caller go on: no changes, No (changes dropped) or Yes with a successful write.
// Cancel, or a Yes whose write fails, gives false and the list stays as it is.
bool TUserColorLibForm::AskToKeepChanges()
{
    if (!m_modified)
        return true;
    const int answer = m_context.Msg().Show(MessageKind::Confirmation,
                                            Text(TextUnsaved,
                                                 "The colour library has changes that are not saved. "
                                                 "Save them first?"),
                                            ButtonYes | ButtonNo | ButtonCancel);
    if (answer == ButtonCancel)
        return false;
    // Writing back to m_path never asks about overwriting, since WriteLibrary asks only for a
    // different file.
    if (answer == ButtonYes)
        return WriteLibrary(m_path);
    return true;
}

// The status's message text and the detail are joined by a newline only when both exist; with an
// empty message text and detail "bad header" the result is just "bad header".
QString TUserColorLibForm::ReadProblem(LibraryReadStatus status, const QString &problem) const
{
    QString text = m_context.MessageTexts().Get(LibraryReadMessage(status));
    if (!problem.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + problem;
    return text;
}

// The error text starts "Unknown Error in UserColorLibForm" (the object name), then the native
// path and the cause, each on its own line and each only when not empty.
void TUserColorLibForm::ReportFailure(const QString &path, const QString &cause)
{
    QString text = QStringLiteral("Unknown Error in ") + objectName();
    if (!path.isEmpty())
        text += QLatin1Char('\n') + QDir::toNativeSeparators(path);
    if (!cause.isEmpty())
        text += QLatin1Char('\n') + cause;
    m_context.Msg().Error(text);
}

bool TUserColorLibForm::ReadLibrary(const QString &path)
{
    // Set before the question, even if it is cancelled, so a later first ShowWindow never reads
    // the first library over this one.
    m_started = true;
    if (!AskToKeepChanges())
        return false;
    std::vector<TUserColorEntry> entries;
    QString problem;
    // The entries go into a local list first, so a failed read leaves the list shown untouched.
    const LibraryReadStatus status = LoadUserColorLibrary(path, &entries, &problem);
    if (status != LibraryReadStatus::Ok) {
        ReportFailure(path, ReadProblem(status, problem));
        return false;
    }
    ShowList(path, std::move(entries));
    return true;
}

bool TUserColorLibForm::WriteLibrary(const QString &path)
{
    // The overwrite question comes only for an existing file other than the one shown; QFileInfo
    // comparison treats two spellings of the same path as one file.
    if (QFileInfo::exists(path) && QFileInfo(path) != QFileInfo(m_path)) {
        const int answer
            = m_context.Msg().Show(MessageKind::Warning,
                                   Text(TextOverwrite, "The file already exists. Do you want to write over it?")
                                       + QLatin1Char('\n') + QDir::toNativeSeparators(path),
                                   ButtonOk | ButtonCancel);
        if (answer != ButtonOk)
            return false;
    }
    // On failure the path, caption and modified flag stay as they were.
    if (!SaveUserColorLibrary(path, m_entries)) {
        ReportFailure(path, m_context.MessageTexts().Get(kUserLibraryNotWritten));
        return false;
    }
    m_path = path;
    setWindowTitle(QDir::toNativeSeparators(path) + QStringLiteral("[*]"));
    SetModified(false);
    // Refreshing first lets a newly created file appear in the list before it is selected.
    m_browser->Refresh();
    if (QDir(QFileInfo(path).path()) == QDir(m_browser->Folder()))
        m_browser->SelectFile(QFileInfo(path).fileName());
    return true;
}

// A hit in another file replaces the list by the hit's entries, so hit.index fits them. A hit in
// the file shown uses hit.index when the list matches the file, and indexShown when it holds
// edits. -1 on Cancel or a negative index.
int TUserColorLibForm::ShowHit(const UserColorHit &hit, int indexShown)
{
    int index = hit.index;
    if (QFileInfo(hit.file) != QFileInfo(m_path)) {
        if (!AskToKeepChanges())
            return -1;
        ShowList(hit.file, hit.entries);
    } else if (m_modified) {
        // The library shown holds edits the file has not: the entry is looked up in the list shown.
        index = indexShown;
    }
    if (index < 0)
        return -1;
    m_started = true;
    m_grid->SelectEntry(index);
    return index;
}

bool TUserColorLibForm::FindByName(const QString &name, const QString &path, bool subfolders)
{
    const CodePage &codePage = m_context.Codepage();
    const auto hit = FindUserColorByName(name, path, subfolders, codePage);
    // indexShown is looked up in the list shown before ShowHit can replace it; the name is encoded
    // in the UI code page to match the stored names.
    if (!hit || ShowHit(*hit, FindColorName(m_entries, codePage.Encode(name), codePage)) < 0)
        return false;
    // The palette's library path changes only on success.
    if (m_link)
        m_link->SetLibraryPath(hit->file);
    return true;
}

bool TUserColorLibForm::FindNearest(const RGBQuad &target, const QString &path, bool subfolders,
                                    TUserColorEntry *out)
{
    const auto hit = FindNearestUserColor(target, path, subfolders);
    const int index = hit ? ShowHit(*hit, NearestUserColorIndex(m_entries, target)) : -1;
    if (index < 0)
        return false;
    // The copy is taken after ShowHit, from the list then shown, at the index it selected.
    if (out)
        *out = m_entries[size_t(index)];
    return true;
}

// Builds "number   name   kind code" with the number counting from 1. For index 4, name "Sky", a
// normal colour with red 0, green 128, blue 255: "5   Sky   Normal Color  255 - 127 - 0".
QString TUserColorLibForm::PointText(int index) const
{
    if (index < 0 || index >= int(m_entries.size()))
        return {};
    const TUserColorEntry &e = m_entries[size_t(index)];
    const ColourLibraries &libraries = m_context.Colours();
    QString kind;
    std::string code;
    switch (e.kind) {
    case ColorKind::UserBit:
        // A page above 0 means a printer colour code; otherwise the code shows each component
        // subtracted from 255.
        if (e.page > 0) {
            kind = QStringLiteral("Printer Color");
            TPrinterColor::PN2Code(e.page, e.number, &code);
        } else {
            kind = QStringLiteral("Normal Color");
            code = QStringLiteral(" %1 - %2 - %3")
                       .arg(255 - e.rgb.red)
                       .arg(255 - e.rgb.green)
                       .arg(255 - e.rgb.blue)
                       .toStdString();
        }
        break;
    case ColorKind::UserBit | ColorKind::Pantone1000:
        kind = QStringLiteral("PT 1000 Color");
        libraries.Pantone1000().PN2Code(e.page, e.number, &code);
        break;
    case ColorKind::UserBit | ColorKind::PantoneTextile:
        kind = QStringLiteral("PT Textile Color");
        libraries.PantoneTextile().PN2Code(e.page, e.number, &code);
        break;
    case ColorKind::UserBit | ColorKind::LmStandard:
        kind = QStringLiteral("LM Standard Color");
        libraries.Standard().PN2Code(e.page, e.number, &code);
        break;
    case ColorKind::UserBit | ColorKind::LmTextile:
        kind = QStringLiteral("LM Textile Color");
        libraries.Textile().PN2Code(e.page, e.number, &code);
        break;
    default:
        break; // a PANTONE book colour shows no kind and no code
    }
    return QStringLiteral("%1   %2   %3 %4")
        .arg(index + 1)
        .arg(m_context.Decode(e.name), kind, m_context.Decode(code));
}

// Stores at the palette's selected entry; the stored user colour carries the library path in code
// page bytes. Nothing happens without a link or with an index out of range.
void TUserColorLibForm::PutOnPalette(int index)
{
    if (!m_link || index < 0 || index >= int(m_entries.size()))
        return;
    m_link->StoreColor(m_link->SelectedEntry(),
                       PaletteUserColor(m_entries[size_t(index)], m_context.Encode(m_path)));
}

// Entries fill consecutive palette entries from the selected one. With entry 240 selected and 20
// entries, entries 0 to 11 go to 240 to 251 and the other 8 are left out.
void TUserColorLibForm::LoadAllOnPalette()
{
    if (!m_link)
        return;
    const int first = m_link->SelectedEntry();
    const std::string path = m_context.Encode(m_path);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const int entry = first + int(i);
        if (entry > kLastPaletteEntry)
            break;
        m_link->StoreColor(entry, PaletteUserColor(m_entries[i], path));
    }
}

void TUserColorLibForm::CellRightClicked(int row, int column, const QPoint &globalPos)
{
    const int i = UserGridIndex(row, column);
    const int count = int(m_entries.size());
    // The index may equal the count (the add cell) but must stay below kMaxUserColors, so a full
    // list offers no add cell.
    if (row < 0 || column < 0 || i > count || i >= kMaxUserColors)
        return; // only an entry, or the cell just after the last one
    m_editIndex = i;
    m_editor->Open(globalPos);
}

// isNew and the range checks use the count at the time of each event, so an index that no longer
// fits the list is ignored instead of used.
void TUserColorLibForm::EditorEvent(int event)
{
    const int count = int(m_entries.size());
    const bool isNew = m_editIndex == count;
    switch (event) {
    case TUserColorDataForm::EventRequestEntry:
        if (isNew)
            m_editor->SetEntry(TUserColorEntry(), true, &m_entries, -1);
        else if (m_editIndex >= 0 && m_editIndex < count)
            m_editor->SetEntry(m_entries[size_t(m_editIndex)], false, &m_entries, m_editIndex);
        break;
    case TUserColorDataForm::EventOk:
        if (isNew && count < kMaxUserColors)
            m_entries.push_back(m_editor->Entry());
        else if (m_editIndex >= 0 && m_editIndex < count)
            m_entries[size_t(m_editIndex)] = m_editor->Entry();
        else
            return;
        SetModified(true);
        m_grid->Repaint();
        // The selection moves to the entry just edited or added.
        m_grid->SelectEntry(m_editIndex);
        break;
    case TUserColorDataForm::EventDelete:
        if (m_editIndex < 0 || m_editIndex >= count)
            return;
        m_entries.erase(m_entries.begin() + m_editIndex);
        SetModified(true);
        m_grid->clearSelection();
        m_grid->Repaint();
        break;
    default:
        break;
    }
}

TUserColorLibForm::PrintJob TUserColorLibForm::MakePrintJob(ChipSize size) const
{
    // The chips are a snapshot shared by both lambdas, so page count and painting see the same
    // chips even if the list changes during printing; the path is captured by value too.
    auto chips = std::make_shared<std::vector<PrintChip>>();
    for (const TUserColorEntry &e : m_entries)
        chips->push_back({QColor(e.rgb.red, e.rgb.green, e.rgb.blue), {m_context.Decode(e.name)}});
    const QString path = QDir::toNativeSeparators(m_path);
    PrintJob job;
    job.title = UserLibraryDocumentTitle(path);
    // The page count ignores the page size: it depends only on the number of chips and their size.
    job.pages = [chips, size](const QSize &) { return UserLibraryPageCount(int(chips->size()), size); };
    job.paint = [chips, size, path](QPainter &painter, const QSize &page, int index) {
        PaintUserLibraryPage(painter, page, *chips, size, index, path);
    };
    return job;
}

bool TUserColorLibForm::PrintLibraryTo(QPrinter &printer, ChipSize size, int firstPage, int pageCount)
{
    const PrintJob job = MakePrintJob(size);
    printer.setDocName(job.title);
    // Unlike PrintLibrary, a failure here is only returned, not reported.
    return PaintLibraryPages(printer, job.pages, job.paint, firstPage, pageCount);
}

bool TUserColorLibForm::PrintLibrary(ChipSize size, int copies, LibraryPrintMode mode, int firstPage, int pageCount)
{
    const PrintJob job = MakePrintJob(size);
    const bool ok = RunLibraryPrint(this, mode, copies, job.title, job.pages, job.paint, firstPage, pageCount);
    if (!ok)
        ReportFailure(m_path, QString());
    return ok;
}

} // namespace wc
