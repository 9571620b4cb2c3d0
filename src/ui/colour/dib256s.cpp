/*
 * Draws palette entries as a grid of squares laid out by PaletteGrid, with a vertical scroll bar
 * on the right whose value is the first row shown. The widget keeps the chosen, previous and
 * cursor entries as palette indexes; their setters check the range and emit a signal only when the
 * value actually changes. Every colour setter goes through Edit, which changes the palette and
 * then calls Changed to repaint and emit OnColorChange. Grid() copies the widget's current size
 * into the grid before painting or hit testing. A drop is accepted only when it carries the user
 * colour MIME format, and the drop is passed on with the entry under the mouse.
 */
#include "colour/dib256s.h"

#include "colour/qtcolour.h"
#include "colour/usercolor_f.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace wc {

namespace {

// Width in pixels of the strip kept for the scroll bar; painting fills only the area to its left.
constexpr int kScrollBarWidth = 15;
// Inset in pixels from a square's edge to its grey frame. The band in between is white, or the
// entry's own colour when that entry is chosen.
constexpr int kOutline = 3;

// A static default-constructed record, so the colour getters can return a reference that stays
// valid even when there is no palette.
const TColorData &BlackRecord()
{
    static const TColorData black;
    return black;
}

} // namespace

TDIB256Palette::TDIB256Palette(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DIB256Palette"));
    setMouseTracking(true);
    setAcceptDrops(true);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("sbPalette"));
    connect(m_scroll, &QScrollBar::valueChanged, this, [this] { update(); });
    // Starting size of 176 by 120 pixels, used until the layout resizes the widget.
    resize(16 + 8 * 20, 6 * 20);
    // Sets the scroll bar's place and range before any resize event arrives.
    UpdateScrollRange();
}

void TDIB256Palette::SetXSquares(int n)
{
    m_grid.SetXSquares(n);
    UpdateScrollRange();
    update();
}

void TDIB256Palette::SetYSquares(int n)
{
    m_grid.SetYSquares(n);
    UpdateScrollRange();
    update();
}

void TDIB256Palette::SetTab(int n)
{
    m_grid.SetTab(n);
    update();
}

void TDIB256Palette::SetPalette(TPalette *palette)
{
    m_palette = palette;
    update();
    // Lets listeners follow the new palette's used count. Nothing is emitted when the palette is
    // cleared to null.
    if (m_palette)
        Q_EMIT OnUseColorChange(m_palette->useColor);
}

int TDIB256Palette::ScrollPosition() const
{
    return m_scroll->value();
}

void TDIB256Palette::SetScrollPosition(int row)
{
    // ClampScroll keeps the row within the grid. setValue emits valueChanged only on a real
    // change, and that signal is what repaints.
    m_scroll->setValue(m_grid.ClampScroll(row));
}

void TDIB256Palette::SetChoiceIndex(int entry)
{
    if (!m_palette || entry == m_choice || entry < 0 || entry >= TPalette::kSize)
        return;
    // The previous choice is saved only here, after the guards, so it always holds a different
    // entry.
    m_previousChoice = m_choice;
    m_choice = entry;
    // Entries below kFirstEntry are never scrolled to. ScrollToShow takes the current row and
    // returns a row that brings the entry into view.
    if (entry >= PaletteGrid::kFirstEntry)
        SetScrollPosition(m_grid.ScrollToShow(ScrollPosition(), entry));
    // Raises the used count to the chosen entry: with a count of 40, choosing 57 sets it to 57. A
    // count of 0 stays 0.
    if (entry > m_palette->useColor && m_palette->useColor != 0)
        SetUseColor(entry);
    update();
    Q_EMIT OnChoiceChange(entry);
}

void TDIB256Palette::SetCursorIndex(int entry)
{
    if (entry == m_cursor || entry < 0 || entry >= TPalette::kSize)
        return;
    m_cursor = entry;
    Q_EMIT OnCursorChange(entry);
}

int TDIB256Palette::UseColor() const
{
    return m_palette ? m_palette->useColor : 0;
}

void TDIB256Palette::SetUseColor(int used)
{
    // A used count of 0 turns tracking off. Accepted values run from 1 to kSize − 1, which also
    // makes the uint16_t store below lossless.
    if (!m_palette || m_palette->useColor == 0 || used == m_palette->useColor || used < 1
        || used >= TPalette::kSize)
        return;
    m_palette->useColor = uint16_t(used);
    Q_EMIT OnUseColorChange(used);
}

const TColorData &TDIB256Palette::ForegroundData() const
{
    if (!m_palette)
        return BlackRecord();
    // Choices below kFirstEntry fall back to entry 1, the background.
    return m_palette->GetColorData(m_choice < PaletteGrid::kFirstEntry ? 1 : m_choice);
}

const TColorData &TDIB256Palette::BackgroundData() const
{
    return m_palette ? m_palette->GetColorData(1) : BlackRecord();
}

bool TDIB256Palette::LoadFromFile(const QString &path)
{
    if (!m_palette || !m_palette->LoadFromFile(path))
        return false;
    update();
    // A loaded file may change every entry, so the signal reports the chosen entry.
    Q_EMIT OnColorChange(m_choice);
    return true;
}

bool TDIB256Palette::SaveToFile(const QString &path) const
{
    return m_palette && m_palette->SaveToFile(path);
}

// The shared ending of every colour setter, called through Edit.
void TDIB256Palette::Changed(int entry)
{
    update();
    Q_EMIT OnColorChange(entry);
}

void TDIB256Palette::SetColorData(int entry, const TColorData &color)
{
    Edit(entry, [&](TPalette &p) { p.SetColorData(entry, color); });
}

void TDIB256Palette::SetNormal(int entry, uint8_t r, uint8_t g, uint8_t b)
{
    Edit(entry, [&](TPalette &p) { p.SetNormal(entry, r, g, b); });
}

void TDIB256Palette::SetPrinterColor(int entry, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b)
{
    Edit(entry, [&](TPalette &p) { p.SetPrinterColor(entry, page, number, r, g, b); });
}

void TDIB256Palette::SetPantone1000(int entry, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b)
{
    Edit(entry, [&](TPalette &p) { p.SetPantone1000(entry, page, number, r, g, b); });
}

void TDIB256Palette::SetPantoneTextile(int entry, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b)
{
    Edit(entry, [&](TPalette &p) { p.SetPantoneTextile(entry, page, number, r, g, b); });
}

void TDIB256Palette::SetLmStandardColor(int entry, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b)
{
    Edit(entry, [&](TPalette &p) { p.SetLmStandardColor(entry, page, number, r, g, b); });
}

void TDIB256Palette::SetLmTextileColor(int entry, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b)
{
    Edit(entry, [&](TPalette &p) { p.SetLmTextileColor(entry, page, number, r, g, b); });
}

void TDIB256Palette::SetPantoneColor(int entry, uint16_t page, uint8_t number, uint8_t r, uint8_t g, uint8_t b)
{
    Edit(entry, [&](TPalette &p) { p.SetPantoneColor(entry, page, number, r, g, b); });
}

void TDIB256Palette::SetUserColor(int entry, uint16_t baseKind, uint16_t page, uint8_t number, uint8_t r, uint8_t g,
                                  uint8_t b, const std::string &name1, const std::string &name2,
                                  const std::optional<std::string> &code, const std::optional<std::string> &name)
{
    Edit(entry,
         [&](TPalette &p) { p.SetUserColor(entry, baseKind, page, number, r, g, b, name1, name2, code, name); });
}

void TDIB256Palette::SetUserColor(int entry, const TColorData &source)
{
    Edit(entry, [&](TPalette &p) { p.SetUserColor(entry, source); });
}

void TDIB256Palette::SetPantoneColor2(int entry, const TColorData &source, const std::optional<std::string> &code,
                                      const std::optional<std::string> &name)
{
    Edit(entry, [&](TPalette &p) { p.SetPantoneColor2(entry, source, code, name); });
}

const PaletteGrid &TDIB256Palette::Grid() const
{
    // The grid is mutable, so this const getter can refresh its size on every call.
    m_grid.width = width();
    m_grid.height = height();
    return m_grid;
}

void TDIB256Palette::UpdateScrollRange()
{
    // The bar is placed on the right edge at full height. Its page step equals the number of
    // visible rows, so a page click moves one screenful.
    m_scroll->setGeometry(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
    m_scroll->setRange(0, m_grid.MaxScroll());
    m_scroll->setPageStep(m_grid.ySquares);
    m_scroll->setSingleStep(1);
}

void TDIB256Palette::resizeEvent(QResizeEvent *)
{
    UpdateScrollRange();
}

void TDIB256Palette::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The fill leaves out the scroll bar strip. Without a palette the grid stays blank.
    painter.fillRect(QRect(0, 0, width() - kScrollBarWidth, height()), palette().window());
    if (!m_palette)
        return;
    const PaletteGrid &grid = Grid();
    const int first = FirstShown();
    for (int n = 0; n < grid.xSquares * grid.ySquares; ++n) {
        const int entry = first + n;
        // The square is inset by tab on each side. A tab too large for the square leaves it empty,
        // and it is skipped.
        const QRect r = grid.Square(n).adjusted(grid.tab, grid.tab, -grid.tab, -grid.tab);
        if (r.isEmpty())
            continue;
        // Cells past the last palette entry are filled black.
        if (entry > PaletteGrid::kLastEntry) {
            painter.fillRect(r, Qt::black);
            continue;
        }
        const QColor colour = ToQColor(m_palette->GetColorData(entry).rgb);
        // The square is drawn in three layers. A 20-pixel square with tab 1 becomes 18 pixels; the
        // frame is 12 pixels with a 1-pixel grey border, leaving a 10-pixel colour fill inside.
        painter.fillRect(r, entry == m_choice ? colour : QColor(Qt::white));
        const QRect frame = r.adjusted(kOutline, kOutline, -kOutline, -kOutline);
        if (frame.isEmpty())
            continue;
        painter.fillRect(frame, QColor(192, 192, 192));
        painter.fillRect(frame.adjusted(1, 1, -1, -1), colour);
    }
}

void TDIB256Palette::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        SetChoiceIndex(MouseCoord(event->position().toPoint()));
}

void TDIB256Palette::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking is turned on in the constructor, so plain moves without a button also update
    // the cursor.
    SetCursorIndex(MouseCoord(event->position().toPoint()));
}

void TDIB256Palette::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    SetChoiceIndex(MouseCoord(event->position().toPoint()));
    // The choice is set before the signal, so listeners see the entry that was double-clicked.
    Q_EMIT OnDblClick();
}

void TDIB256Palette::wheelEvent(QWheelEvent *event)
{
    // One wheel notch is 120 units, so a delta of 240 moves up two rows. A delta under 120, as
    // some touchpads send, is dropped.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        SetScrollPosition(ScrollPosition() - steps);
    // The event is always accepted, so the wheel never scrolls a parent widget.
    event->accept();
}

bool TDIB256Palette::Accepts(const QMimeData *data) const
{
    // Drops also need a palette to edit.
    return m_palette && data && data->hasFormat(QString::fromLatin1(kUserColorMimeType));
}

void TDIB256Palette::dragEnterEvent(QDragEnterEvent *event)
{
    if (Accepts(event->mimeData()))
        event->acceptProposedAction();
}

void TDIB256Palette::dragMoveEvent(QDragMoveEvent *event)
{
    if (Accepts(event->mimeData()))
        event->acceptProposedAction();
}

void TDIB256Palette::dropEvent(QDropEvent *event)
{
    if (!Accepts(event->mimeData()))
        return;
    event->acceptProposedAction();
    Q_EMIT OnDropColors(MouseCoord(event->position().toPoint()), event->mimeData());
}

} // namespace wc
