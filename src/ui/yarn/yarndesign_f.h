#pragma once

#include "shell/stringtable.h"
#include "yarn/yarn.h"
#include "yarn/yarnfancy.h"
#include "yarn/yarnmake.h"
#include "yarn/yarnrepeat.h"
#include "yarn/yarntexts.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QAbstractSpinBox;
class QPrinter;
class QCheckBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QToolButton;

namespace wc {

class AppContext;
class TBaseYarnDesignForm;
class TLmLayerImage;
class TLmSelectImage;
class TMain;
class TYarnRepeatForm;
class TYarnUnitForm;
struct PrintedSheet;

// "Yarn Design": builds the image of a yarn from one to four plies with their counts, colours, twist and
// pattern, the yarn's own twist and hair, lets fancy effects be painted over it by hand, measures them,
// and reads and writes yarn design files (*.yan). A child window of the main window, created once; closing
// it hides it and "Yarn Maker" shows it again whole.
//
// The part image is a layered canvas of two layers: the made yarn at the bottom (the active layer, which
// carries the selection) and the "Fancy" layer with its mask above it, which the tools paint into. The full
// view is a single-picture view of 800 x 100 pixels showing the yarn at one pixel a dot.
class TYarnDesignForm : public QWidget
{
    Q_OBJECT
public:
    // Entries of the language section "YarnDesign".
    enum Text {
        TextCaption = 0,
        TextPlies = 1,
        TextTotalCount = 2,
        TextUnit = 3,
        TextSame = 4,
        TextLength = 5,
        TextTpi = 6,
        TextTpm = 7,
        TextSTwist = 8,
        TextZTwist = 9,
        TextHair = 10,
        TextHairLength = 11,
        TextHairDensity = 12,
        TextMake = 13,
        TextDyed = 14,
        TextErase = 15,
        TextGrid = 16,
        TextWindow = 17,
        TextMove = 18,
        TextCopy = 19,
        TextUndo = 20,
        TextRedo = 21,
        TextRepeat = 22,
        TextMeasure = 23,
        TextThickness = 24,
        TextRepeatLength = 25,
        TextPrint = 26,
        TextFancy = 27,
        TextLeaveFancy = 28,
        TextSuper = 29,
        TextFile = 30,
        TextPenWidth = 31,
        TextPenColor = 32,
        TextRectangle = 33,
        TextOff = 34,
        TextCm = 35,
        TextInch = 36,
        TextAskName = 37,
        TextAskNewName = 38,
        TextAskDelete = 39,
        TextNoCount = 40,
        TextPlainName = 41,
        TextFullView = 42,
        TextMakeFirst = 43,
        TextFileFilter = 44,
        TextRead = 45,
        TextSave = 46,
        TextSaveAs = 47,
        TextRename = 48,
        TextDelete = 49,
        TextNoLength = 50,
        TextFancyMeasure = 52,
        TextAskSaveChanges = 53,
    };

    TYarnDesignForm(AppContext &context, TMain &main);
    ~TYarnDesignForm() override;

    // "Yarn Maker": a hidden, minimised or covered window is shown whole and raised (its Make button
    // focused) and the palette window's colour selection is reset; the active one is hidden.
    void ToggleWindow();
    QMdiSubWindow *SubWindow() const { return m_subWindow; }

    // --- Files (the yarn table's Read, Save, Save As, Rename and Delete call these with full paths) ------
    // Loads a yarn design file and makes its yarn (a dyed yarn shows its stored picture). A failure shows
    // its message and leaves the window as it was.
    bool Read(const QString &path);
    // Writes the yarn to the path. False, with a message, when it has not been made or cannot be written.
    bool Save(const QString &path);
    // Asks for one plain file name in `folder` ("Noname.yan" at first; ".yan" appended), asks again while
    // the name is refused or the file exists, then writes. The path written, or nothing.
    std::optional<QString> SaveAs(const QString &folder);
    // Asks a new name for the file; refuses a name that is taken.
    std::optional<QString> Rename(const QString &path);
    // Asks, then deletes the file.
    bool Delete(const QString &path);
    // The folder files are read from and written to, and the file last read or written.
    const QString &Folder() const { return m_folder; }
    const QString &FilePath() const { return m_filePath; }
    // The yarn has changes since it was last read or written (a Make, an edit of the fancy layer, a
    // measure).
    bool IsModified() const { return m_modified; }
    // Before the yarn shown is replaced: when it holds unsaved changes, asks whether to save it first (Yes
    // saves to its file, or asks a name; No drops it; Cancel keeps it). True when it may be replaced.
    bool MayDropYarn();
    // "File": the yarn table serves this window (its Read, Save, Save As, Rename and Delete act here), or
    // is hidden when it does already.
    void sbFileClick();

    // --- What the window holds (for the yarn list and the tests) ----------------------------------------
    // The full yarn image (W x 100, 24-bit): the yarn with the fancy layer over it.
    QImage FullYarnImage() const;
    const YarnGeometry &Geometry() const { return m_geometry; }
    // The fancy layer and the yarn as the canvas holds them (shared copies, for reading).
    FancyLayer Fancy() const;
    QImage BaseImage() const;
    // The yarn record as the controls describe it now.
    TYarnData YarnRecord() const;
    const TInfor &Ply(int i) const { return m_plies[size_t(i)]; }
    bool IsMade() const { return m_made; }
    bool IsDyed() const { return m_dyed; }
    const FancyPen &Pen() const { return m_pen; }
    TLmLayerImage *PartView() const { return m_partImage; }
    TLmSelectImage *FullView() const { return m_fullImage; }
    // The stretch last marked on the repeat strip, while the strip still shows the yarn it was marked on.
    const std::optional<YarnStretch> &MarkedStretch() const { return m_stretch; }

    // --- The repeat strip (the full view) and the repeat window -----------------------------------------
    // A click on the strip at x (its own pixels): the first sets the start of a stretch, the second its
    // end, and the stretch is tiled over the fancy layer at once. Ignored unless the strip shows the
    // yarn as last made or read.
    void FullImageMouseDown(Qt::MouseButton button, QPoint p);
    void FullImageMouseMove(QPoint p);
    // "Repeat": the marked stretch goes to the repeat window; on OK it comes back and is tiled again.
    void sbRepeatClick();

    // --- Printing ("Print": Print..., Preview, PDF...) --------------------------------------------------
    // The printed sheet of the yarn shown: its data, its plies and its picture in strips.
    PrintedSheet YarnSheet() const;
    // The print dialog (printer and copies), then the sheet on the printer chosen. Disabled without a
    // printer; the preview and PDF files work without one.
    void PrintCommand();
    void PreviewCommand();
    // Writes the sheet to a PDF file asked for; false when cancelled or not written (with a message).
    bool PdfCommand();

    // --- Replaceable dialogs (tests answer them without a window) ---------------------------------------
    // The ply dialog and the unit dialog: true on OK.
    std::function<bool(TBaseYarnDesignForm &)> execPlyDialog;
    std::function<bool(TYarnUnitForm &)> execUnitDialog;
    // A line of text (a file name), or nothing when cancelled.
    std::function<std::optional<QString>(const QString &prompt, const QString &initial)> askText;
    // A colour, or an invalid one when cancelled.
    std::function<QColor(const QColor &initial)> askColor;
    // The repeat window, run modally: true on OK.
    std::function<bool(TYarnRepeatForm &)> execRepeatDialog;
    // The print dialog on a printer: true when it is to print. The PDF file to write, or an empty text.
    std::function<bool(QPrinter &)> execPrintDialog;
    std::function<QString(const QString &suggested)> askPdfPath;
    // The printers of this machine.
    std::function<QStringList()> installedPrinters;

protected:
    void showEvent(QShowEvent *event) override;
    // The yarn table, while it serves this window, goes with it.
    void hideEvent(QHideEvent *event) override;

private:
    enum class Tool { Pen, Window, Move, Copy, Row1, Row2, Column };
    // The full view: 800 pixels, one a dot.
    static constexpr int kFullViewWidth = 800;

    // Building (yarndesign_f.cpp).
    void BuildControls();
    QWidget *BuildPlyPanel();
    QWidget *BuildYarnPanel();
    QWidget *BuildToolPanel();
    QWidget *BuildMeasurePanel();
    QWidget *BuildViews();
    void SetTexts();
    QString Text(int n, const char *fallback) const;
    void ConnectMain();
    // The palette window as a new yarn starts from it: the working palette shown, no panel open, the
    // background colour (colour 0) chosen and pointed at, as at start-up.
    void ResetPaletteSelection();
    void ReadPlacement();
    void WritePlacement();

    // Plies, counts, length and twist (yarndesign_f_plies.cpp).
    void seYarnNumberChange(int plies);
    void sbYarnClick(int ply);
    void seCountChange(int value);
    void sbCountUnitClick();
    void cbSameUnitClick();
    void sbSameUnitClick();
    void seLengthChange();
    void lbLengthUnitClick();
    void seTPIChange();
    void lbTPIClick();
    void stTwistClick();
    void ShowPlies();
    void ShowYarnUnit();
    void ShowLength();
    void ShowLengthValue();
    void ShowTwist();
    int PlyCount() const;
    std::vector<TInfor> CurrentPlies() const;
    double Resultant() const;

    // Make, dyed mode and files (yarndesign_f_make.cpp).
    void MakeButtonClick();
    // Makes the yarn, keeping the given fancy layer (resized to the new width) or starting a new one.
    bool MakeYarn(const FancyLayer *keep);
    // Puts a yarn picture and its fancy layer (both W x 100) into the canvas's two layers.
    bool InstallPictures(QImage base, FancyLayer fancy, int zoomIn, int zoomOut);
    bool HasPictures() const;
    void sbDyedYarnClick();
    void SetDyed(bool dyed);
    void ShowImages();
    void EnableControls();
    // What a double-click in the yarn table means here.
    void FileChosen(const QString &path, int action);
    void ReportFailure(YarnMakeStatus status);
    bool WriteFile(const QString &path);
    void ControlsFromRecord(const TYarnData &yarn);

    // Printing (yarndesign_f_print.cpp).
    void BuildPrintMenu();
    void sbYarnPrintMenu();
    QString PrintText(int n) const;

    // Fancy tools and measure (yarndesign_f_fancy.cpp).
    void PartImageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint p);
    void PartImageMouseMove(Qt::MouseButtons buttons, QPoint p);
    void PartImageMouseUp();
    void SetSelection(const QRect &selection);
    // Drawings that follow the mouse on the part image: a rubber band, a guide line, the carried block.
    void DrawRubberBand(const QRect &rect);
    void DrawGuide(std::optional<int> row, std::optional<int> column);
    void DrawCarriedBlock(QPoint at);
    void RenderFullView();
    void PickColor(QPoint p);
    void sbPenColorClick();
    void sbGridClick();
    void sbWindowRectangle();
    void sbWindowOff();
    void sbMoveCopyClick(bool move);
    void sbUndoClick();
    void cbFancyClick();
    void sbFancyThickMeasureClick();
    void sbFThickClick();
    void sbFWidthClick();
    void SetTool(Tool tool);
    // Tiles a stretch (taken at the marked columns) over the fancy layer, after an undo snapshot.
    void TileMarkedStretch(const FancyLayer &stretch, const QImage &picture);
    // The strip no longer shows the yarn a stretch was marked on: marks are refused until the next Make.
    void ForgetStretch(bool stripCurrent);
    void DrawMark(int x);
    void StartEdit();
    void ShowUndoHint();
    void ShowPen();
    void RefreshViews();
    void SyncScrollBars();

    AppContext &m_context;
    TMain &m_main;
    TStringTable m_texts;
    TStringTable m_printTexts;
    TStringTable m_pickerTexts; // the ply dialog's CMY and HLS pickers
    TextLookup m_plyTexts;
    TextLookup m_unitTexts;
    QMdiSubWindow *m_subWindow = nullptr;
    bool m_centreOnShow = false; // no place kept in YarnDesign.ini

    // The yarn.
    std::array<TInfor, TYarnData::kMaxPlies> m_plies {};
    int m_plyRecords = 1; // plies 0 .. m_plyRecords - 1 exist
    uint8_t m_yarnUnit = CountUnit::Tex;
    bool m_lengthInCm = true;
    int32_t m_lengthDots = 62; // the repeat: 1 cm
    bool m_tpmMode = false;
    uint8_t m_twistDir = 0;
    int m_countStep = 0;
    bool m_unitChanged = false;
    bool m_plyCountsInYarnUnit = false; // a file below version 400 was read
    int32_t m_hairDensity = 20;
    int32_t m_hairLength = 50;
    double m_fancyThickness = 0;
    double m_fancyRepeat = 0;
    int32_t m_fancyTop = 0;
    int32_t m_fancyBottom = 0;

    // The pictures and their state.
    YarnGeometry m_geometry;
    bool m_made = false;
    bool m_havePictures = false; // the canvas holds a made (or dyed) yarn
    bool m_dyed = false;
    bool m_recolourFancy = false; // a stored fancy layer is recoloured on the next Make
    bool m_modified = false; // changes since the yarn was last read or written
    QString m_folder;
    QString m_filePath;

    // Tools.
    Tool m_tool = Tool::Pen;
    FancyPen m_pen;
    TSimpleUndo m_undo;
    // The yarn picture on the other side of the undo pair, when the last edit changed the picture too
    // (a tile that a plain yarn read from a file takes into its picture); Undo swaps it in and out.
    QImage m_undoBase;
    bool m_painting = false;
    QPoint m_last;
    std::optional<QPoint> m_windowCorner;
    QRect m_selection;
    FancyBlock m_block;
    std::optional<int> m_row1, m_row2, m_column;

    // The repeat strip.
    bool m_stripCurrent = false; // marks are accepted
    std::optional<int> m_markStart; // the first click's column of the full image
    int m_markStartX = 0; // ... and where it was on the strip, with the strip's scroll position then
    int m_markStartScroll = 0;
    std::optional<YarnStretch> m_stretch;
    bool m_flattenOnTile = false; // a yarn read from a file of version 400 or more

    // Controls.
    QSpinBox *m_seYarnNumber = nullptr;
    std::array<QPushButton *, 4> m_sbYarn {};
    std::array<QLabel *, 4> m_lbYarn {};
    std::array<QLabel *, 4> m_lbYarnUnit {};
    QSpinBox *m_seCount = nullptr;
    QPushButton *m_sbCountUnit = nullptr;
    QLabel *m_lbCountUnit = nullptr;
    QCheckBox *m_cbSameUnit = nullptr;
    QPushButton *m_sbSameUnit = nullptr;
    QLabel *m_lbSameUnit = nullptr;
    QDoubleSpinBox *m_seLength = nullptr;
    QPushButton *m_lbLengthUnit = nullptr;
    QDoubleSpinBox *m_seTPI = nullptr;
    QPushButton *m_lbTPI = nullptr;
    QPushButton *m_stTwist = nullptr;
    QCheckBox *m_cbHair = nullptr;
    QSpinBox *m_seHairLength = nullptr;
    QSpinBox *m_seHairDensity = nullptr;
    QPushButton *m_makeButton = nullptr;
    QToolButton *m_sbDyedYarn = nullptr;
    QToolButton *m_sbFile = nullptr;
    QToolButton *m_sbErase = nullptr;
    QSpinBox *m_spPenWidth = nullptr;
    QToolButton *m_sbPenColor = nullptr;
    QToolButton *m_sbGrid = nullptr;
    QToolButton *m_sbWindow = nullptr;
    QToolButton *m_sbMove = nullptr;
    QToolButton *m_sbCopy = nullptr;
    QToolButton *m_sbUndo = nullptr;
    QToolButton *m_sbRepeat = nullptr;
    QToolButton *m_sbFancyThickMeasure = nullptr;
    QToolButton *m_sbYarnPrint = nullptr;
    QCheckBox *m_cbFancy = nullptr;
    QCheckBox *m_cbLeaveFancy = nullptr;
    QCheckBox *m_cbSuper = nullptr;
    QFrame *m_measurePanel = nullptr;
    QToolButton *m_sbPoint1 = nullptr;
    QToolButton *m_sbPoint2 = nullptr;
    QToolButton *m_sbPointW = nullptr;
    QPushButton *m_sbFThick = nullptr;
    QPushButton *m_sbFWidth = nullptr;
    QLabel *m_lbFThick = nullptr;
    QLabel *m_lbFWidth = nullptr;
    TLmLayerImage *m_partImage = nullptr;
    QScrollBar *m_partHScroll = nullptr;
    QScrollBar *m_partVScroll = nullptr;
    TLmSelectImage *m_fullImage = nullptr;
    QScrollBar *m_fullScroll = nullptr;
};

} // namespace wc
