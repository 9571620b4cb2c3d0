#pragma once

#include "colour/libraryprinting.h"
#include "colour/librarysearch.h"
#include "shell/stringtable.h"

#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace wc {

class AppContext;
class TColorLibraryForm;
class TDTPColorLibraryForm;
class TLmShape;
class TPaletteForm;
class TPickerField;
class TUserColorLibForm;

// The palette window's library panel. Its mode buttons choose a library: the colour guide (the palette
// itself), the printer colours, LM Standard, LM Textile, the user colour libraries, a DTP library of the
// user's or a PANTONE book; "Special Search" looks a code up in the two PANTONE libraries. Three tabs
// work on the library of the mode:
// - Search: every change of the code field looks the code up; "O.K" (or Enter) puts the colour found on
//   the palette's chosen entry. Page Up and Page Down step through the matches of a DTP library.
// - Finder: the library's colour nearest to the chosen entry, whenever the choice changes.
// - Print: prints (or previews) the library's pages.
// With "Display the library" ticked the library's window is shown beside the palette.
class TPaletteLibraryPanel : public QWidget
{
    Q_OBJECT

public:
    // Entries of the language section "PaletteLibrary".
    enum Text {
        TextSearch = 0,
        TextFinder = 1,
        TextPrint = 2,
        TextDisplay = 3,
        TextSpecialSearch = 4,
        TextCode = 5,
        TextLocation = 6,
        TextSubDirectory = 7,
        TextOk = 8,
        TextSmall = 9,
        TextMedium = 10,
        TextLarge = 11,
        TextStartPage = 12,
        TextPages = 13,
        TextStart = 14,
        TextPreview = 15,
        TextColourButton = 16,
        TextPrintFailed = 17,
        TextEmptyLibrary = 18,
        TextChooserCaption = 19,
        TextCodeHint = 20,
    };

    // Makes the colour library window and the user colour library window; the DTP window is made when a
    // DTP or PANTONE mode first needs it.
    TPaletteLibraryPanel(AppContext &context, TPaletteForm &form, QWidget *parent);

    LibraryMode Mode() const { return m_mode; }
    void SetMode(LibraryMode mode);
    bool IsSpecialSearch() const { return m_special; }
    void SetSpecialSearch(bool on);
    // "Display the library": shows (or hides) the window of the mode's library.
    void SetDisplay(bool on);

    // The Search tab.
    void SetCode(const QString &code);
    bool HasFound() const { return m_found.has_value(); }
    const TColorData &FoundColor() const { return *m_found; }
    // "O.K": puts the colour found on the chosen entry (after the palette's undo snapshot).
    void AcceptFound();
    // Enter in the code field: accepts what was found in the modes that allow it; with nothing found the
    // field is emptied and a message says so.
    void CodeEntered();
    // Page Up (previous match) and Page Down (next match) in the DTP and PANTONE modes.
    void PageUp();
    void PageDown();
    // The location searched in the user colour mode (and printed), from the user colour window.
    void SetLibraryPath(const QString &path);

    // The Finder tab: the nearest colour of the library to the chosen entry.
    void RunFinder();
    QString FinderText() const;

    // The Print tab: prints or previews the pages chosen; the same pages on a printer set up by the caller
    // (a PDF file). False (with a message) when they could not be printed.
    bool Print(LibraryPrintMode mode);
    bool PrintTo(QPrinter &printer);

    // The special search: the code field and its colour button, which asks for a colour with the HLS and
    // CMY pickers and stores it as a PANTONE colour.
    void SetSpecialCode(const QString &code);
    void AcceptSpecial();
    void ChooseSpecialColour();
    // Asks for a colour (starting from `start`); tests answer instead of the chooser.
    using ColourQuestion = std::function<std::optional<RGBQuad>(QWidget *parent, const RGBQuad &start)>;
    void SetColourQuestion(ColourQuestion question) { m_askColour = std::move(question); }

    // Follows the palette: the chosen entry and its colours changed.
    void ChoiceChanged();
    void PaletteChanged();

    TColorLibraryForm *LibraryWindow() const { return m_library; }
    TUserColorLibForm *UserWindow() const { return m_user; }
    // The DTP window, made on first use when `make` is set.
    TDTPColorLibraryForm *DtpWindow(bool make);
    // The code of the PANTONE colour nearest to a colour (0x00BBGGRR) in the DTP window's library; empty
    // before that window exists.
    QString NearestPantoneCode(int32_t colour) const;

private:
    QWidget *BuildSearchTab();
    QWidget *BuildFinderTab();
    QWidget *BuildPrintTab();
    QWidget *BuildSpecial();
    void SetTexts();
    void ModeChanged();
    void Search();
    void ShowFound(QLabel *label, TLmShape *chip, QPushButton *ok, const std::optional<TColorData> &found);
    void StepMatch(bool previous);
    bool UserSubfolders() const;
    // Which chip sizes the mode prints.
    void ShowChipSizes();
    ChipSize ChosenChipSize() const;
    bool PrintFixedLibrary(QPrinter *printer, LibraryPrintMode mode);
    void ReportPrintFailure(const QString &cause);
    QString Text(int n, const char *fallback) const;

    AppContext &m_context;
    TPaletteForm &m_form;
    TStringTable m_texts;
    TStringTable m_paletteTexts; // "None" and "Palette" of the search results
    LibraryMode m_mode = LibraryMode::Guide;
    bool m_special = false;
    std::optional<TColorData> m_found;
    std::optional<TColorData> m_specialFound;
    ColourQuestion m_askColour;

    TColorLibraryForm *m_library = nullptr;
    TUserColorLibForm *m_user = nullptr;
    TDTPColorLibraryForm *m_dtp = nullptr;

    QButtonGroup *m_modes = nullptr;
    QCheckBox *m_cbDisplay = nullptr;
    QStackedWidget *m_pages = nullptr;
    QTabWidget *m_tabs = nullptr;
    // Search
    QLineEdit *m_edCode = nullptr;
    QLabel *m_lbFound = nullptr;
    TLmShape *m_shFound = nullptr;
    QPushButton *m_btSearchOK = nullptr;
    QLabel *m_lbLocation = nullptr;
    QLineEdit *m_edLocation = nullptr;
    QCheckBox *m_cbSubDirectory = nullptr;
    // Finder
    QLabel *m_lbFinder = nullptr;
    TLmShape *m_shFinder = nullptr;
    QLineEdit *m_edFinderLocation = nullptr;
    QCheckBox *m_cbFinderSubDirectory = nullptr;
    // Print
    QRadioButton *m_rbSmall = nullptr;
    QRadioButton *m_rbMedium = nullptr;
    QRadioButton *m_rbLarge = nullptr;
    TPickerField *m_edStartPage = nullptr;
    TPickerField *m_edPages = nullptr;
    QLineEdit *m_edPrintLocation = nullptr;
    QPushButton *m_btStart = nullptr;
    QPushButton *m_btPreview = nullptr;
    // Special search
    QLineEdit *m_edSpecialCode = nullptr;
    QLabel *m_lbSpecialFound = nullptr;
    TLmShape *m_shSpecialFound = nullptr;
    QPushButton *m_btSpecialOK = nullptr;
    QPushButton *m_btSpecialColor = nullptr;
};

} // namespace wc
