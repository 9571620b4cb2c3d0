#pragma once

#include "colour/chipstrips.h"
#include "colour/librarysearch.h"
#include "colour/palettelink.h"
#include "colour/palettes.h"
#include "shell/stringtable.h"

#include <QWidget>

#include <array>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class QTableWidget;

namespace wc {

class AppContext;
class TLmShape;
class TPickerField;

// The colour library window of the palette window's first four library modes:
// - the colour guide: a table of the palette, one row per colour 0 to 250, the chosen one selected;
// - the printer colours: one page per group, sub-pages by lightness steps; a double click puts the
//   colour on the palette and closes the window;
// - LM Standard and LM Textile: five blocks (pages) at a time as strips of scissors chips labelled with
//   their codes; the chip of the palette's last search has a red label and a black-or-white outline; a
//   click puts the colour on the palette and closes the window.
// "First Page", "Center Page", "End Page", "Before Page", "Next Page" and the page field move through
// the pages. Closing the window hides it.
class TColorLibraryForm : public QWidget
{
    Q_OBJECT

public:
    // Entries of the language section "ColorLibrary".
    enum Text {
        TextCaption = 0,
        TextPage = 1,
        TextNumber = 2,
        TextColor = 3,
        TextKind = 4,
        TextCode = 5,
        TextRgb = 6,
        TextChipHint = 7,
        TextCellHint = 8,
    };

    static constexpr int kStrips = ChipStrips::kStrips;
    static constexpr int kPlaces = ChipStrips::kPlaces;
    static_assert(kStrips == kLmViewBlocks);

    TColorLibraryForm(AppContext &context, QWidget *parent = nullptr);

    void SetPaletteLink(PaletteLink *link) { m_link = link; }
    // The palette the colour guide shows (not owned).
    void SetPalette(const TPalette *palette);

    // Guide, printer, LM Standard or LM Textile; the other modes are ignored.
    LibraryMode Mode() const { return m_mode; }
    void SetMode(LibraryMode mode);
    void ShowWindow();
    // Shows the palette's colours and chosen entry again.
    void Refresh();

    // The printer colour page shown (group 0 to 72), and the cell marked on it (sub-page, step; -1 none).
    int Group() const { return m_group; }
    void SetGroup(int group);
    void MarkPrinterCell(int group, int subPage, int step);

    // The first LM block shown (0 to blocks − 5).
    int Position() const { return m_position; }
    void SetPosition(int position);
    // The palette's last search result in the LM library of the mode (block −1: none): shown third from
    // the top and marked.
    void SetSearchResult(int block, int entry);
    // The page field: the position that shows the first block with at least that page (a group from 1 in
    // printer mode).
    void GoToPage(int page);
    QString PageFieldText() const;

    // What the mouse does on the pages: a double click on a printer cell, a click on an LM chip.
    void PrinterCellDoubleClicked(int row, int column);
    void ChipClicked(int strip, int place);

    QTableWidget *GuideTable() const { return m_sgGuide; }
    QTableWidget *PrinterTable() const { return m_sgPrinter; }
    TLmShape *Chip(int strip, int place) const { return m_strips.chips[size_t(strip)][size_t(place)]; }
    QLabel *ChipLabel(int strip, int place) const { return m_strips.labels[size_t(strip)][size_t(place)]; }
    QLabel *StripLabel(int strip) const { return m_strips.headings[size_t(strip)]; }

Q_SIGNALS:
    // The page of the first LM block shown changed (the palette's print start field follows it).
    void OnFirstPageShown(int page);
    void OnClose();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *BuildGuide();
    QWidget *BuildPrinter();
    QWidget *BuildLm();
    void BuildNavigation(QWidget *parent, QHBoxLayout *row);
    void SetTexts();
    void ShowGuide();
    void ShowPrinterPage();
    void ShowLmBlocks();
    void Move(int target);
    int BlockCount() const;
    // The colour of an LM chip (block and entry); false outside the library.
    bool LmColor(int block, int entry, TColorData *color, QString *code) const;
    void Store(const TColorData &color);
    QString Text(int n, const char *fallback) const;

    AppContext &m_context;
    TStringTable m_texts;
    PaletteLink *m_link = nullptr;
    const TPalette *m_palette = nullptr;
    LibraryMode m_mode = LibraryMode::Guide;
    int m_group = 0;
    int m_markSubPage = -1;
    int m_markStep = -1;
    int m_markGroup = -1;
    int m_position = 0;
    int m_foundBlock = -1;
    int m_foundEntry = -1;

    QStackedWidget *m_pages = nullptr;
    QTableWidget *m_sgGuide = nullptr;
    QTableWidget *m_sgPrinter = nullptr;
    QScrollBar *m_sbPage = nullptr;
    TPickerField *m_edPage = nullptr;
    QWidget *m_navigation = nullptr;
    ChipStrips m_strips;
};

} // namespace wc
