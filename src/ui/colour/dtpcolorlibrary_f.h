#pragma once

#include "colour/chipstrips.h"
#include "colour/dtplibrary.h"
#include "colour/dtpsettings.h"
#include "colour/libraryfilebrowser.h"
#include "colour/libraryprinting.h"
#include "colour/palettelink.h"
#include "shell/stringtable.h"

#include <QWidget>

#include <array>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QScrollBar;

namespace wc {

class AppContext;
class TColorInfoViewForm;
class TLmShape;
class TUserColorDataForm;

// The DTP colour library window: a colour book ("*.pcl", PANTONE mode) or a DTP library of the user's
// ("*.ucl", DTP mode) shown as pages of 5 strips of 7 swatches, each labelled with the value of the
// chosen tag. It never shows a library file directly: the chosen file is copied over the mode's
// working copy in the data folder's "Backup" folder, and every display, search and edit uses the
// working copy. "ColorLibrary.ini" keeps each mode's file and folder between runs.
//
// The palette window creates it (PANTONE or DTP mode, by its buttons), installs its `PaletteLink` and
// calls:
//   ShowWindow()                                   shows the window whole
//   SetLibraryMode (mode)                          PANTONE or DTP mode
//   LibraryNames() / ChooseLibrary (name)          the books of the data folder's "color/Pantone" folder
//   SearchByText (text, out, exact, fromCurrent)   the search of the library panel (Page Up/Down)
//   NearestColor (target, out colour, out label)   the finder
//   CurrentPosition() / GoTo (index)
//   PrintLibrary (size, copies, mode, pages) / SaveLibraryImage (path, size)
class TDTPColorLibraryForm : public QWidget
{
    Q_OBJECT

public:
    // Entries of the language section "DTPColorLibrary".
    enum Text {
        TextPantoneCaption = 0,
        TextDtpCaption = 1,
        TextLibrary = 2,
        TextTag = 3,
        TextFileName = 4,
        TextPage = 5,
        TextAllToPalette = 6,
        TextSwatchHint = 7,
        TextChooseText = 8,
        TextSaveBook = 9,
        TextBookMade = 10,
        TextTooFewFields = 11,
        TextBadValue = 12,
        TextNoColors = 13,
        TextInfoCaption = 14,
        TextUnsaved = 15,
        TextNotPlainName = 16,
        TextSaveImage = 17,
        TextWorkingCopy = 18,
    };

    // What a double-click in the file list does; Save, Save As, Rename and Delete only in DTP mode.
    using FileMode = LibraryFileMode;

    static constexpr int kStrips = kDtpViewStrips;
    static constexpr int kPlaces = kDtpStripColors;
    static_assert(kStrips == ChipStrips::kStrips && kPlaces == ChipStrips::kPlaces);

    TDTPColorLibraryForm(AppContext &context, DtpMode mode, QWidget *parent = nullptr);
    // Writes both modes' settings to "ColorLibrary.ini".
    ~TDTPColorLibraryForm() override;

    void SetPaletteLink(PaletteLink *link) { m_link = link; }
    void ShowWindow();

    DtpMode LibraryMode() const { return m_mode; }
    void SetLibraryMode(DtpMode mode);

    // The name list: the books of the "color/Pantone" folder, without ".pcl".
    QStringList LibraryNames() const;
    // Copies the book over the working copy and shows it.
    bool ChooseLibrary(const QString &name);
    // Copies a library file over the working copy and shows it (Read mode's double-click).
    bool LoadLibraryFile(const QString &path);
    // Shows the working copy again.
    bool LoadWorkingCopy();

    // Search by text over every tag of the chooser (see `SearchDtpText`): the colour found becomes the
    // selected one, the view scrolls to it and `out` receives it as a named PANTONE colour.
    bool SearchByText(const QString &text, TColorData *out, bool exact, bool fromCurrent);
    // The colour nearest to the target: its screen colour and its label text; the view scrolls to it.
    bool NearestColor(const RGBQuad &target, TColor *screenColor, QString *label);
    // The selected colour's index (strip × 7 + place in the strip); −1 when none is selected.
    int CurrentPosition() const { return m_selected; }
    // Selects a colour and scrolls to it.
    void GoTo(int index);

    bool PrintLibrary(ChipSize size, int copies, LibraryPrintMode mode, int firstPage = 0, int pageCount = -1);
    bool PrintLibraryTo(QPrinter &printer, ChipSize size, int firstPage = 0, int pageCount = -1);
    // The picture file formats a library can be saved in: those of bmp, jpg, pct, pcx, png, psd, ras,
    // tga and tif that this system can write.
    static QStringList ImageFormats();
    // Saves all pages as one picture (pages one under the other) in the format of the path's
    // extension; a format not written, or a picture too large for memory, is refused with a message.
    bool SaveLibraryImage(const QString &path, ChipSize size);
    // Asks for the picture file first.
    bool SaveLibraryImageAs(ChipSize size);

    // The view.
    const TDtpColorLibrary &Library() const { return m_library; }
    const QString &LibraryName() const { return m_libraryName; }
    const std::vector<uint8_t> &ChooserTags() const { return m_tags; }
    int TagChoice() const { return m_tagChoice; }
    // Chooses entry i of the tag chooser: it changes places with the first entry, which is then chosen.
    void ChooseTag(int i);
    int Position() const { return m_position; }
    void SetPosition(int position);
    void SelectColor(int index);
    // The label text of a colour: its value of the chosen tag.
    QString LabelOf(int index) const;

    // Swatch events (strip k, place j).
    void SwatchMouseDown(int strip, int place, Qt::MouseButton button, const QPoint &globalPos);
    void SwatchDoubleClicked(int strip, int place);
    // Puts the colours from the selected one (the first when none is) to the last on the palette, from
    // its chosen entry up to entry 250.
    void AllToPalette();

    FileMode CurrentFileMode() const { return m_fileMode; }
    void SetFileMode(FileMode mode);
    void FileDoubleClicked(const QString &path);
    // Saves the working copy under the name of the file name field (DTP mode).
    bool SaveToTypedName();
    // The book maker: a tab-separated text export of a book becomes a version-500 book; both files are
    // chosen by the user.
    bool MakeBook();

    void SetNameQuestion(NameQuestion question) { m_askName = std::move(question); }
    void SetPathQuestion(PathQuestion question) { m_askPath = std::move(question); }

    TUserColorDataForm *Editor() const { return m_editor; }
    TColorInfoViewForm *InfoView() const { return m_infoView; }
    TLibraryFileBrowser *Browser() const { return m_browser; }
    TLmShape *Swatch(int strip, int place) const { return m_strips.chips[size_t(strip)][size_t(place)]; }
    QLabel *SwatchLabel(int strip, int place) const { return m_strips.labels[size_t(strip)][size_t(place)]; }
    QLabel *StripLabel(int strip) const { return m_strips.headings[size_t(strip)]; }

private:
    void BuildControls();
    void BuildView(QWidget *view);
    void SetTexts();
    void EnterMode();
    bool ShowLibrary(TDtpColorLibrary library, const QString &name);
    bool CopyOverWorkingCopy(const QString &source);
    bool AskToDropChanges();
    void Redraw();
    void ShowPageControls();
    void EditorEvent(int event);
    void EditSelected(const QPoint &globalPos);
    void RenameFile(const QString &path);
    void MoveToTrash(const QString &path);
    void ReportLoadFailure(const QString &path, LibraryReadStatus status, const QString &problem);
    void ReportFailure(const QString &path, const QString &cause);
    std::optional<QString> AskPlainName(const QString &title, const QString &prompt);
    QString NotPlainNameText() const;
    QString Text(int n, const char *fallback) const;
    std::vector<PrintChip> PrintChips() const;

    AppContext &m_context;
    TStringTable m_texts;
    PaletteLink *m_link = nullptr;
    NameQuestion m_askName;
    PathQuestion m_askPath;
    bool m_settingsUsable = true;
    std::array<DtpLibrarySettings, 2> m_settings;

    DtpMode m_mode;
    FileMode m_fileMode = FileMode::Read;
    TDtpColorLibrary m_library;
    QString m_libraryName; // the library file's name without its extension
    bool m_modified = false; // the working copy holds edits not saved to a library file
    std::vector<uint8_t> m_tags;
    int m_tagChoice = 0;
    int m_position = 0;
    int m_selected = -1;
    int m_editing = -1;

    QComboBox *m_cbLibrary = nullptr;
    QLabel *m_lbBookName = nullptr;
    QComboBox *m_cbTag = nullptr;
    TLibraryFileBrowser *m_browser = nullptr;
    QButtonGroup *m_fileModes = nullptr;
    QLineEdit *m_edFileName = nullptr;
    QPushButton *m_btSave = nullptr;
    QPushButton *m_btAllToPalette = nullptr;
    QPushButton *m_btMake = nullptr;
    QScrollBar *m_sbPage = nullptr;
    QLineEdit *m_edPage = nullptr;
    QLabel *m_lbTag = nullptr;
    QLabel *m_lbLibrary = nullptr;
    QLabel *m_lbFileName = nullptr;
    QLabel *m_lbPage = nullptr;
    ChipStrips m_strips;
    TUserColorDataForm *m_editor = nullptr;
    TColorInfoViewForm *m_infoView = nullptr;
};

} // namespace wc
