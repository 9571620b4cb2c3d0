#pragma once

#include "colour/palettegrid.h"
#include "colour/palettes.h"

#include <QWidget>

#include <optional>
#include <string>

class QMimeData;
class QScrollBar;

namespace wc {

// The palette control: the palette's colours 2 to 251 as squares of XSquares columns and YSquares rows,
// scrolled by whole rows with the scroll bar at its right edge. The left button chooses the entry under
// the mouse (the foreground colour); moving the mouse points at an entry (the cursor). Entry 1 is the
// background colour. The control shows a palette it does not own.
//
// Entries are palette indexes; the user sees index − 1 (the background is colour 0).
class TDIB256Palette : public QWidget
{
    Q_OBJECT

public:
    explicit TDIB256Palette(QWidget *parent = nullptr);

    // The grid (1 to 16 columns and rows, inner margin 1 to 6); values outside are kept in range.
    int XSquares() const { return m_grid.xSquares; }
    int YSquares() const { return m_grid.ySquares; }
    int Tab() const { return m_grid.tab; }
    void SetXSquares(int n);
    void SetYSquares(int n);
    void SetTab(int n);
    // The grid at the control's present size.
    const PaletteGrid &Grid() const;

    // The palette shown (not owned; nothing shown without one).
    TPalette *Palette() const { return m_palette; }
    void SetPalette(TPalette *palette);

    int ScrollPosition() const;
    void SetScrollPosition(int row);
    int FirstShown() const { return m_grid.FirstShown(ScrollPosition()); }

    int ChoiceIndex() const { return m_choice; }
    int PreviousChoice() const { return m_previousChoice; }
    // Chooses an entry: scrolls it into view, raises the used count to it and signals. Nothing without a
    // palette or when the entry is chosen already. Entries outside 0 … 255 are ignored.
    void SetChoiceIndex(int entry);
    int CursorIndex() const { return m_cursor; }
    void SetCursorIndex(int entry);
    // The palette's used count; ignored while it is 0.
    int UseColor() const;
    void SetUseColor(int used);

    // The entry under a point of the control.
    int MouseCoord(QPoint point) const { return Grid().MouseCoord(ScrollPosition(), point.x(), point.y()); }

    // The chosen colour (the background when the choice is below 2) and the background colour (entry 1),
    // as records, screen colours and 4-byte values. Black without a palette.
    const TColorData &ForegroundData() const;
    const TColorData &BackgroundData() const;
    TColor ForegroundColor() const { return ForegroundData().GetColor(); }
    TColor BackgroundColor() const { return BackgroundData().GetColor(); }
    RGBQuad ForegroundRGB() const { return ForegroundData().rgb; }
    RGBQuad BackgroundRGB() const { return BackgroundData().rgb; }

    // Palette files through the palette shown; false when there is none or the file fails.
    bool LoadFromFile(const QString &path);
    bool SaveToFile(const QString &path) const;

    // The colour setters of the palette, entry first; each repaints and signals the colour change.
    void SetColorData(int entry, const TColorData &color);
    void SetNormal(int entry, uint8_t r, uint8_t g, uint8_t b);
    void SetPrinterColor(int entry, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b);
    void SetPantone1000(int entry, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b);
    void SetPantoneTextile(int entry, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b);
    void SetLmStandardColor(int entry, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b);
    void SetLmTextileColor(int entry, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b);
    void SetPantoneColor(int entry, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b);
    void SetUserColor(int entry, uint16_t baseKind, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b,
                      const std::string &name1, const std::string &name2,
                      const std::optional<std::string> &code = std::nullopt,
                      const std::optional<std::string> &name = std::nullopt);
    void SetUserColor(int entry, const TColorData &source);
    void SetPantoneColor2(int entry, const TColorData &source, const std::optional<std::string> &code,
                          const std::optional<std::string> &name);

Q_SIGNALS:
    void OnChoiceChange(int entry);
    void OnColorChange(int entry);
    void OnCursorChange(int entry);
    void OnUseColorChange(int used);
    void OnDblClick();
    // Colours dragged from a user colour library were dropped on an entry.
    void OnDropColors(int entry, const QMimeData *data);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void UpdateScrollRange();
    void Changed(int entry);
    // Changes an entry through the palette shown, then repaints and signals; nothing without a palette.
    template<class Change>
    void Edit(int entry, Change &&change)
    {
        if (!m_palette)
            return;
        change(*m_palette);
        Changed(entry);
    }
    bool Accepts(const QMimeData *data) const;

    // Its size follows the control's (a hidden control gets its resize event only when shown).
    mutable PaletteGrid m_grid;
    TPalette *m_palette = nullptr;
    QScrollBar *m_scroll = nullptr;
    int m_choice = 1;
    int m_previousChoice = 1;
    int m_cursor = 1;
};

} // namespace wc
