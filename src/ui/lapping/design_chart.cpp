// The design chart window: drawing the visible chart, scrolling, the ruler and the mouse.
#include "lapping/design.h"

#include "document/undo.h"
#include "imaging/lmruler2d.h"
#include "lapping/chartdraw.h"
#include "shell/appcontext.h"
#include "shell/main_f.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <limits>

namespace wc {

namespace {

// Turns a 64-bit chart offset into a scroll bar value by clamping it to 0..INT_MAX, e.g. -5 gives
// 0 and 3,000,000,000 gives 2147483647.
int ToScrollValue(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, 0, std::numeric_limits<int>::max()));
}

// Keeps only Shift, Ctrl and Alt from Qt's flags; any other modifier held during a mouse event is
// ignored by the chart code.
ChartModifiers KeysOf(Qt::KeyboardModifiers keys)
{
    ChartModifiers mods;
    mods.shift = keys.testFlag(Qt::ShiftModifier);
    mods.ctrl = keys.testFlag(Qt::ControlModifier);
    mods.alt = keys.testFlag(Qt::AltModifier);
    return mods;
}

} // namespace

ChartCanvas::ChartCanvas(QWidget *parent) : QWidget(parent)
{
    // Mouse tracking delivers move events with no button held, so the position readout follows the
    // pointer on hover.
    setMouseTracking(true);
    // The opaque-paint attribute relies on paintEvent covering the whole widget, which it does by
    // filling the rect before drawing the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPoint ChartCanvas::PictureOrigin() const
{
    if (!m_picture)
        return {};
    // The picture is pinned to the bottom-right corner: a 500x400 canvas with a 300x400 picture
    // gives the origin (200, 0).
    return {width() - m_picture->width(), height() - m_picture->height()};
}

void ChartCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The window colour covers the strip left of or above a picture smaller than the canvas.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (m_picture && !m_picture->isNull())
        painter.drawImage(PictureOrigin(), *m_picture);
}

void ChartCanvas::mousePressEvent(QMouseEvent *event)
{
    // Each mouse handler only forwards to the callback the owner set; when the callback is empty
    // the event is dropped.
    if (onPress)
        onPress(event);
}

void ChartCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (onMove)
        onMove(event);
}

void ChartCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (onRelease)
        onRelease(event);
}

void ChartCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    if (onContextMenu)
        onContextMenu(event);
}

void ChartCanvas::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first, so onResize sees the canvas already at its new size.
    QWidget::resizeEvent(event);
    if (onResize)
        onResize();
}

bool TDesignForm::eventFilter(QObject *watched, QEvent *event)
{
    // The chart picture fills the ruler except its two strips.
    if (watched == m_ruler && event->type() == QEvent::Resize) {
        // The canvas takes the ruler's area less one strip thickness at the right and bottom, e.g.
        // an 800x600 ruler with 20-pixel strips gives a 780x580 canvas; sizes never go below zero.
        const int thick = m_ruler->Thick();
        m_canvas->setGeometry(0, 0, std::max(0, m_ruler->width() - thick), std::max(0, m_ruler->height() - thick));
    }
    return QWidget::eventFilter(watched, event);
}

void TDesignForm::RebuildBackground()
{
    // Cells are square: both sides come from the zoom alone.
    m_cellWidth = m_cellHeight = ChartCellSize(Chart().zoom);
    // The cell picture is reloaded from its data file only when the background choice changed or
    // none is loaded yet.
    if (m_builtIndex != Chart().backgroundIndex || m_cellPicture.isNull()) {
        m_cellPicture = QImage(m_context.DataFile(ChartCellPictureName(Chart().backgroundIndex)));
        m_builtIndex = Chart().backgroundIndex;
    }
    QImage background = BuildChartBackground(m_cellPicture, m_cellWidth, m_cellHeight, MaxNeedles(), Courses());
    // A null image means the full paper could not be built; zoom 2 is the one step that is
    // retried, and the zoom marks follow the new zoom before the warning is shown.
    if (background.isNull() && Chart().zoom != 2) {
        // Not enough memory for the point paper: fall back to "X 1/2".
        Chart().zoom = 2;
        m_cellWidth = m_cellHeight = ChartCellSize(Chart().zoom);
        UpdateZoomMarks();
        m_context.ShowMessage(MessageKind::Warning, 67);
        background = BuildChartBackground(m_cellPicture, m_cellWidth, m_cellHeight, MaxNeedles(), Courses());
    }
    if (background.isNull()) {
        // Still too large: the chart is drawn on a single cell repeated.
        background = ChartCellTile(m_cellPicture, m_cellWidth, m_cellHeight);
    }
    // The recorded cell size, course count, needle count and background index are what Redraw
    // compares to decide whether this rebuild is needed again.
    m_background.Adopt(background);
    m_builtCell = m_cellWidth;
    m_builtCourses = Courses();
    m_builtNeedles = MaxNeedles();
    m_ruler->SetDPI(m_cellWidth);

    // New ranges, both scrolled to their ends: the bottom right is visible.
    UpdateScrollRange();
    // Signals are blocked so jumping both bars to their ends does not start a redraw in the middle
    // of this one.
    const QSignalBlocker h(m_hScroll), v(m_vScroll);
    m_hScroll->setValue(m_hScroll->maximum());
    m_vScroll->setValue(m_vScroll->maximum());
}

void TDesignForm::UpdateScrollRange()
{
    // The scroll range depends on the chart's pixel size and on the canvas size, so it is
    // refreshed after every canvas resize as well as after a rebuild.
    m_range = ChartScrollRange(ChartPixelWidth(m_cellWidth, MaxNeedles()),
                               ChartPixelHeight(m_cellHeight, Courses()), m_canvas->size());
    // With signals blocked, a value clamped by the new range does not emit valueChanged.
    const QSignalBlocker h(m_hScroll), v(m_vScroll);
    m_hScroll->setRange(0, ToScrollValue(m_range.maxX));
    m_vScroll->setRange(0, ToScrollValue(m_range.maxY));
    // A page step is one canvas width or height, at least 1.
    m_hScroll->setPageStep(std::max(1, m_canvas->width()));
    m_vScroll->setPageStep(std::max(1, m_canvas->height()));
}

void TDesignForm::Redraw(bool rebuildBackground, bool drawBars)
{
    if (!m_canvas)
        return;
    // Any change in zoom, courses, needles or background forces a full rebuild; otherwise only the
    // range is refreshed for the current canvas size.
    if (rebuildBackground || m_builtCell != ChartCellSize(Chart().zoom) || m_builtCourses != Courses()
        || m_builtNeedles != MaxNeedles() || m_builtIndex != Chart().backgroundIndex)
        RebuildBackground();
    else
        UpdateScrollRange();
    m_view = ChartViewAt(m_cellWidth, m_cellHeight, Courses(), m_range, m_hScroll->value(), m_vScroll->value());

    // The work picture is the smaller of canvas and chart: with a canvas 800 wide and a chart 160
    // pixels wide it is 160 wide, which PictureOrigin then places at the right.
    const int64_t width = std::min<int64_t>(m_canvas->width(), ChartPixelWidth(m_cellWidth, MaxNeedles()));
    const int64_t height = std::min<int64_t>(m_canvas->height(), ChartPixelHeight(m_cellHeight, Courses()));
    if (width > 0 && height > 0 && m_work.Prepare(static_cast<int>(width), static_cast<int>(height))) {
        // Without bars only the paper and the cursor are drawn.
        if (drawBars) {
            RenderChart(Doc(), m_work, m_background, m_view);
        } else {
            FillChartBackground(m_work.Image(), m_background.Image(), m_view);
            DrawCursor(Doc(), m_work, m_view);
        }
    } else {
        // With no room, or when the picture cannot be prepared, the image is freed; paintEvent
        // skips a null picture and the mouse handlers return early.
        m_work.FreeImage();
    }
    m_canvas->SetPicture(&m_work.Image());
    UpdateRuler();
    m_canvas->update();
}

void TDesignForm::UpdateRuler()
{
    // The ruler counts from the chart's bottom-right corner; course numbers sit in the middle of their
    // rows, so the vertical strip starts half a cell lower.
    // The picture keeps to the bottom right of the canvas, where the strips start.
    m_ruler->SetDPI(m_cellWidth);
    // Both starts saturate at INT32_MAX; with 16-pixel cells and a vertical offset of 100 the
    // vertical strip starts at 108.
    m_ruler->SetStartX(static_cast<int>(std::min<int64_t>(m_view.scrollX, INT32_MAX)));
    m_ruler->SetStartY(static_cast<int>(std::min<int64_t>(m_view.scrollY + m_cellHeight / 2, INT32_MAX)));
}

ChartCell TDesignForm::CellUnder(const QPoint &canvasPos, bool halfStep) const
{
    // Canvas coordinates become picture coordinates before the cell lookup, since the picture need
    // not start at the canvas origin.
    const QPoint p = canvasPos - m_canvas->PictureOrigin();
    return CellAt(m_view, m_work.Image().size(), p, halfStep);
}

void TDesignForm::ScrollToCourse(int32_t row)
{
    // Callers pass a zero-based row, which is one less than the course number shown in the Y box.
    m_vScroll->setValue(
        ToScrollValue(ChartScrollPositionForRow(m_cellHeight, m_range.maxY, m_canvas->height(), row)));
}

void TDesignForm::ShowPosition(ChartCell cell, bool halfStep)
{
    // "Pos" is used when the loaded texts have no position label.
    const QString label = m_texts.Get(TextPosition).isEmpty() ? QStringLiteral("Pos") : m_texts.Get(TextPosition);
    m_status->setText(ChartPositionText(cell, halfStep, label));
}

void TDesignForm::ChartMouseDown(QMouseEvent *event)
{
    // Only a left press on a drawn picture acts; presses in the uncovered canvas area are ignored
    // below.
    if (m_work.Image().isNull() || event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    if (!QRect(m_canvas->PictureOrigin(), m_work.Image().size()).contains(p))
        return;
    const ChartModifiers mods = KeysOf(event->modifiers());
    const ChartCell cell = CellUnder(p, mods.HalfStep());
    const int32_t bar = CurrentBar();
    // A copy of the design is kept before every press that changes it.
    if (ChangesDesign(PlanChartPress(Doc(), bar, cell, mods)))
        Snapshot();
    const ChartPressAction action = ApplyChartPress(Doc(), bar, cell, mods);
    // Editing a link copies its two needles into the X boxes and puts the following course into Y;
    // the row is zero-based, so row + 1 is the clicked course number.
    if (action == ChartPressAction::EditLink) {
        const ChainLink &link = Doc().bars[static_cast<size_t>(bar)].chain[static_cast<size_t>(cell.row)];
        m_edXIn->setText(QString::number(link.from));
        m_edXVia->setText(QString::number(link.to));
        m_edY->setText(QString::number(NextCourseEntry(static_cast<int32_t>(cell.row + 1), Courses())));
    }
    // Changes go through Changed, which notifies every window; a press that only moves the cursor
    // just redraws this chart.
    if (ChangesDesign(action))
        Changed();
    else
        Redraw();
}

void TDesignForm::ChartMouseMove(QMouseEvent *event)
{
    if (m_work.Image().isNull())
        return;
    const QPoint p = event->position().toPoint();
    if (!QRect(m_canvas->PictureOrigin(), m_work.Image().size()).contains(p))
        return;
    const ChartModifiers mods = KeysOf(event->modifiers());
    const ChartCell cell = CellUnder(p, mods.HalfStep());
    // The readout is updated on every move inside the picture; the chart is redrawn only when
    // ApplyChartMove reports a change.
    ShowPosition(cell, mods.HalfStep());
    if (ApplyChartMove(Doc(), CurrentBar(), cell, mods))
        Redraw();
}

void TDesignForm::ChartMouseUp(QMouseEvent *event)
{
    // The half-step state is stored on every release, whatever the button.
    Doc().halfStepPick = KeysOf(event->modifiers()).HalfStep();
    if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ShiftModifier))
        ShowPopup(event->globalPosition().toPoint());
}

void TDesignForm::ChartRulerMouseDown(QMouseEvent *event)
{
    // A press on the bottom strip sets the current bar's shift to the needle under the pointer.
    const QPoint p = event->position().toPoint();
    if (!m_ruler->HorizontalStrip().contains(p) || CurrentBar() >= Doc().BarCount())
        return;
    // The pointer's x is made relative to the picture before NeedleAt maps it to a needle; a
    // result below zero becomes shift 0.
    const int64_t x = p.x() - m_canvas->PictureOrigin().x();
    const int64_t needle = NeedleAt(m_view, m_work.Image().size(), static_cast<int32_t>(x));
    Tex &bar = Doc().bars[static_cast<size_t>(CurrentBar())];
    bar.shift = static_cast<int32_t>(std::clamp<int64_t>(needle, 0, std::numeric_limits<int32_t>::max()));
    RefreshShift();
    Changed();
}

bool TDesignForm::Snapshot()
{
    const bool ok = m_main.Undo().Snapshot(Doc());
    // An undo copy that cannot be stored shows an error and returns false.
    if (!ok)
        m_context.ShowMessage(MessageKind::Error, 69);
    return ok;
}

void TDesignForm::Changed()
{
    // The undo items are refreshed first so the popup matches the new undo state.
    UpdateUndoItems();
    // The design now holds unsaved changes; every window, this one included, shows it again.
    m_main.DesignEdited();
}

} // namespace wc
