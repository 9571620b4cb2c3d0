#pragma once

#include "colour/libraryfilebrowser.h"
#include "colour/libraryprinting.h"
#include "colour/palettelink.h"
#include "colour/usercolorlibrary.h"
#include "shell/stringtable.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QMimeData;
class QPrinter;
class QPushButton;
class QStatusBar;

namespace wc {

class AppContext;
class TUserColorDataForm;
class TUserColorGrid;

// The colour data a drag of user colour library cells carries: the library path (bytes of the UI
// code page) and the dragged entries, row by row.
inline constexpr const char *kUserColorMimeType = "application/x-warpcraft-user-colors";
QMimeData *MakeUserColorDrag(const std::string &libraryPath, const std::vector<TUserColorEntry> &entries);
// False when the data holds no user colours.
bool ReadUserColorDrag(const QMimeData *data, std::string *libraryPath, std::vector<TUserColorEntry> *entries);

// The user colour library window: a folder tree with the "*.ucl" files of the data folder's "color"
// folder, the library read last in a grid of 7 × 50 cells, and the file commands Read, Save, Save As,
// Delete, Rename (which act on a double-click in the file list), New and Make Folder. A right click on a
// cell edits its colour (or adds one after the last); a double-click puts a colour on the palette.
//
// The palette window creates it once, installs its `PaletteLink` and calls:
//   ShowWindow()                               shows the window whole (the first time reads the first library)
//   ReadLibrary / WriteLibrary (path)          the library shown
//   FindByName (name, path, subfolders)        shows and selects the first entry of that name
//   FindNearest (colour, path, subfolders, out)  shows and selects the nearest entry
//   PrintLibrary (size, copies, mode, pages)   prints or previews the library shown
// Cells dragged from the grid carry `kUserColorMimeType` data (`ReadUserColorDrag`).
class TUserColorLibForm : public QWidget
{
    Q_OBJECT

public:
    // Entries of the language section "UserColor".
    enum Text {
        TextCaption = 0,
        TextFolders = 1,
        TextFiles = 2,
        TextFileName = 3,
        TextNewName = 4,
        TextFolderName = 5,
        TextRenameName = 6,
        TextOverwrite = 7,
        TextUnsaved = 8,
        TextGridHint = 9,
        TextNotPlainName = 10,
    };

    // What a double-click in the file list does.
    using Mode = LibraryFileMode;

    TUserColorLibForm(AppContext &context, QWidget *parent = nullptr);
    ~TUserColorLibForm() override;

    void SetPaletteLink(PaletteLink *link) { m_link = link; }
    // Shows the window normally and in front; the first time it reads the first library of the list.
    void ShowWindow();

    // Replaces the list by the entries of a file; the caption becomes the path. When the list has
    // changes that are not saved, asks first (Cancel reads nothing). A file that cannot be read leaves
    // the list as it was and says why.
    bool ReadLibrary(const QString &path);
    // Writes the list (asks first when the file exists); the list is then that file's.
    bool WriteLibrary(const QString &path);
    // The first entry whose name equals `name` without regard to case in the file (or, with subfolders,
    // in every ".ucl" file of the tree under it): the file is shown, the entry selected and the palette's
    // library path field receives the file.
    bool FindByName(const QString &name, const QString &path, bool subfolders);
    // The entry nearest to the target colour in the same files: shown, selected and copied to `out`.
    bool FindNearest(const RGBQuad &target, const QString &path, bool subfolders, TUserColorEntry *out = nullptr);

    // Prints or previews the library shown, chips of the given size; pages from firstPage (from 0),
    // pageCount of them (−1: all). A failure says so.
    bool PrintLibrary(ChipSize size, int copies, LibraryPrintMode mode, int firstPage = 0, int pageCount = -1);
    // The same pages on a printer the caller set up (a PDF file, for one).
    bool PrintLibraryTo(QPrinter &printer, ChipSize size, int firstPage = 0, int pageCount = -1);

    const std::vector<TUserColorEntry> &Entries() const { return m_entries; }
    const QString &LibraryPath() const { return m_path; }
    bool IsModified() const { return m_modified; }

    // Puts entry i on the palette at its chosen entry as a user colour.
    void PutOnPalette(int index);
    // Puts every entry on the palette from its chosen entry on, stopping before entry 252.
    void LoadAllOnPalette();
    // A right click on a cell: the editor opens for its entry, or for a new one on the cell after the
    // last entry.
    void CellRightClicked(int row, int column, const QPoint &globalPos);
    // The status bar text when pointing at entry i.
    QString PointText(int index) const;

    Mode CurrentMode() const { return m_mode; }
    void SetMode(Mode mode);
    // A double-click on a file (or, in Delete mode, on a folder) of the lists.
    void FileDoubleClicked(const QString &path);
    bool FolderDoubleClicked(const QString &folder);
    // The "File Save" button: writes the list to the typed name in the listed folder.
    bool FileSave();
    void NewLibrary();
    void MakeFolder();

    void SetNameQuestion(NameQuestion question) { m_askName = std::move(question); }

    TUserColorDataForm *Editor() const { return m_editor; }
    TUserColorGrid *Grid() const { return m_grid; }
    TLibraryFileBrowser *Browser() const { return m_browser; }

private:
    struct PrintJob
    {
        QString title;
        LibraryPageCounter pages;
        LibraryPagePainter paint;
    };
    PrintJob MakePrintJob(ChipSize size) const;
    void BuildControls();
    void SetTexts();
    void StartReading();
    void EditorEvent(int event);
    void ShowList(const QString &path, std::vector<TUserColorEntry> entries);
    // Shows the library of a search hit (asking first when the list shown has changes) and selects the
    // entry found; indexShown is the entry's index in the list shown, for a hit in the file shown. The
    // index selected, or -1.
    int ShowHit(const UserColorHit &hit, int indexShown);
    void SetModified(bool modified);
    bool AskToKeepChanges();
    void ReportFailure(const QString &path, const QString &cause);
    QString ReadProblem(LibraryReadStatus status, const QString &problem) const;
    bool MoveToTrash(const QString &path);
    void RenameFile(const QString &path);
    // Asks for a name until it is one plain name; nothing when cancelled.
    std::optional<QString> AskPlainName(const QString &title, const QString &prompt);
    QString NotPlainNameText() const;
    QString Text(int n, const char *fallback) const;
    QString CommonText(int n, const char *fallback) const;

    AppContext &m_context;
    TStringTable m_texts;
    PaletteLink *m_link = nullptr;
    NameQuestion m_askName;

    std::vector<TUserColorEntry> m_entries;
    QString m_path;
    bool m_modified = false;
    bool m_started = false;
    Mode m_mode = Mode::Read;
    int m_editIndex = -1;

    TLibraryFileBrowser *m_browser = nullptr;
    TUserColorGrid *m_grid = nullptr;
    TUserColorDataForm *m_editor = nullptr;
    QButtonGroup *m_modes = nullptr;
    QLineEdit *m_edFileName = nullptr;
    QPushButton *m_btFileSave = nullptr;
    QPushButton *m_btNew = nullptr;
    QPushButton *m_btMakeFolder = nullptr;
    QPushButton *m_btLoadAll = nullptr;
    QLabel *m_lbFileName = nullptr;
    QStatusBar *m_statusBar = nullptr;
};

} // namespace wc
