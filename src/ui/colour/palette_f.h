#pragma once

#include "colour/colourlibraries.h"
#include "colour/colourpickers.h"
#include "colour/paletteedit.h"
#include "colour/palettelink.h"
#include "shell/stringtable.h"

#include <QDialog>
#include <QMimeData>

#include <memory>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace wc {

class AppContext;
class TColorChartForm;
class TDIB256Palette;
class TKShape;
class TLmCMY;
class TLmHLS;
class TLmShape;
class TPFMForm;
class TPaletteLibraryPanel;

// The palette window: the one place where colours are chosen and edited. It shows the working palette
// (colours 1 to 250 and the background colour 0) in the palette control, keeps the foreground (the
// chosen entry) and background (entry 1) colours, edits the chosen colour in the CMY or HLS panel,
// converts it to the nearest library colour, and undoes changes of entries.
//
// Other windows use it as a colour picker: `PickColor` shows it modally and is true when it closed with
// OK (or a double-click in the palette); the chosen colour is then `ForegroundRGB`. They may also follow
// the change signals. The user and DTP colour library windows store their colours through its
// `PaletteLink` side, which takes the undo snapshot first.
//
// Closing the window hides it. The File button opens the palette file manager, the Chart button the
// colour chart. The Library button opens the library panel: searching, finding and printing the colour
// libraries, and the library windows.
class TPaletteForm : public QDialog, public PaletteLink
{
    Q_OBJECT

public:
    // The open panel.
    enum class Panel { None = 0, Cmy = 1, Hls = 2, Library = 3, File = 4, Chart = 5 };

    // Entries of the language section "Palette".
    enum Text {
        TextCaption = 0,
        TextCmy = 1,
        TextHls = 2,
        TextLibrary = 3,
        TextFile = 4,
        TextChart = 5,
        TextUndo = 6,
        TextBackgroundHint = 7,
        TextForegroundHint = 8,
        TextNone = 9,
        TextFound = 10,
        TextToLibrary = 11,
        TextToPantone = 12,
        TextCursorHint = 13,
        TextExitHint = 14,
        TextOriginHint = 15,
        TextNewColorHint = 16,
        TextPaletteHint = 17,
    };

    // The working palette comes from the data folder's "color/Textile.fcr", or is the built-in palette
    // when that file cannot be read.
    explicit TPaletteForm(AppContext &context, QWidget *parent = nullptr);
    ~TPaletteForm() override;

    // Shows the window modally (at `at`, a screen point, when given); true when it closed with OK.
    bool PickColor(const std::optional<QPoint> &at = std::nullopt);

    // The working palette, and the palette shown (the working one unless another window handed its own in).
    TPalette &WorkingPalette() { return *m_working; }
    TPalette &ShownPalette() { return *m_shown; }
    // Shows another window's palette (nullptr: the working palette again). The panels close and the undo
    // list is emptied, since its entries belong to the palette shown before.
    void SetShownPalette(TPalette *palette);
    // Replaces the working palette's colours (a design's palette, a palette file); the panels close.
    void SetPalette(const TPalette &palette);

    // The colours of a palette file: all of them (the used count stays), or merged after the used
    // colours (`MergePalette`). The panels close; the undo list empties, since the entries it remembers
    // now hold other colours.
    void TakeFileColours(const TPalette &file, bool merge);
    // The palette file manager (made on first use) and the colour chart.
    TPFMForm *FileManager();
    TColorChartForm *Chart() const { return m_chart; }

    // Another window's colour as the background colour (entry 1) of the palette shown.
    void PresetBackground(const RGBQuad &colour);

    TDIB256Palette *PaletteControl() const { return m_control; }
    int ChoiceIndex() const;
    void SetChoiceIndex(int entry);
    const TColorData &ForegroundData() const;
    const TColorData &BackgroundData() const;
    RGBQuad ForegroundRGB() const { return ForegroundData().rgb; }
    RGBQuad BackgroundRGB() const { return BackgroundData().rgb; }

    Panel OpenPanel() const { return m_panel; }
    // Opens a panel (the open one closes first; opening the open one again closes it).
    void TogglePanel(Panel panel);
    void ClosePanel();

    // Undo of entry changes.
    bool CanUndo() const { return !m_undo.IsEmpty(); }
    void Undo();
    // Remembers an entry before it changes (ignored while an undo is applied).
    void Snapshot(int entry);

    // The CMY panel: the values shown and the conversions.
    TLmCMY *CmyPicker() const { return m_cmy; }
    TLmHLS *HlsPicker() const { return m_hls; }
    // Goes back to the values the panel opened with.
    void RestoreOrigin();
    // Stores the nearest colour of the LM libraries (or the PANTONE libraries) in the chosen entry.
    void ConvertToLibrary(LibraryPair pair);

    // Puts user colours dragged from the user colour library on entries from `entry` on, stopping
    // before entry 252 or at the end of the colours; the number stored.
    int DropUserColors(int entry, const QMimeData *data);

    // PaletteLink: what the library windows use.
    int SelectedEntry() const override { return ChoiceIndex(); }
    void StoreColor(int entry, const TColorData &color) override;
    void SetLibraryPath(const QString &path) override;

    // The library panel (with the library windows it opens).
    TPaletteLibraryPanel *LibraryPanel() const { return m_libraryPanel; }
    // The code of the PANTONE colour nearest to a colour (0x00BBGGRR) in the DTP library window; empty
    // before that window exists.
    QString NearestPantoneCode(int32_t colour) const;

Q_SIGNALS:
    void OnChoiceChange(int entry);
    void OnColorChange(int entry);
    void OnCursorChange(int entry);
    void OnClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void BuildControls();
    QWidget *BuildCmyPanel();
    QWidget *BuildHlsPanel();
    void SetTexts();
    void ShowChips();
    void ShowCursor(int entry);
    void ChoiceChanged(int entry);
    void ColourChanged(int entry);
    // Loads the chosen entry into the open CMY or HLS panel; the next change takes a new snapshot.
    void LoadPanel();
    // A colour typed or picked in the CMY or HLS panel.
    void PanelColourChanged(const RGBQuad &colour);
    void ShowNewColour(const RGBQuad &colour);
    QString Text(int n, const char *fallback) const;

    AppContext &m_context;
    TStringTable m_texts;
    std::unique_ptr<TPalette> m_working;
    TPalette *m_shown = nullptr;
    PaletteUndoList m_undo;
    Panel m_panel = Panel::None;
    // A change since the panel was opened (the snapshot is taken).
    bool m_panelChanged = false;
    CMY m_originCmy;
    HlsValue m_originHls;

    TPFMForm *m_fileManager = nullptr;
    TColorChartForm *m_chart = nullptr;
    TPaletteLibraryPanel *m_libraryPanel = nullptr;
    TDIB256Palette *m_control = nullptr;
    TLmShape *m_shBackground = nullptr;
    TKShape *m_shForeground = nullptr;
    TKShape *m_shCursor = nullptr;
    QButtonGroup *m_panelButtons = nullptr;
    QPushButton *m_btUndo = nullptr;
    QPushButton *m_btOK = nullptr;
    QPushButton *m_btCancel = nullptr;
    QPushButton *m_sbExit = nullptr;
    QStackedWidget *m_panels = nullptr;
    TLmCMY *m_cmy = nullptr;
    TLmHLS *m_hls = nullptr;
    TLmShape *m_shCmyOrigin = nullptr;
    TLmShape *m_shCmyNew = nullptr;
    TLmShape *m_shHlsOrigin = nullptr;
    TLmShape *m_shHlsNew = nullptr;
    QPushButton *m_btToLibrary = nullptr;
    QPushButton *m_btToPantone = nullptr;
};

// The program's palette window (a child of the main window), or nullptr before the windows exist.
TPaletteForm *PaletteWindow(AppContext &context);
// Shows the palette window modally and gives its foreground colour when it closes with OK; an invalid
// colour when it is cancelled or does not exist.
QColor PickPaletteColour(AppContext &context);

} // namespace wc
