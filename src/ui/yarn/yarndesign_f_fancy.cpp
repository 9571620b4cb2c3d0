// The yarn design window: the fancy layer's tools (pen, eraser, colour pick, window, move and copy,
// undo), the fancy measure, and the repeat strip with the repeat window.
#include "yarn/yarndesign_f.h"

#include "imaging/lmlayerimage.h"
#include "imaging/lmselectimage.h"
#include "shell/appcontext.h"
#include "yarn/fancyoverlay.h"
#include "yarn/yarndesign.h"
#include "yarn/yarnrepeat_f.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

#include <cstring>

namespace wc {

namespace {

// The pixel the window shows at p: the fancy layer where it is painted, else the yarn; white outside.
RGBQuad ShownPixel(const QImage &base, const FancyLayer &fancy, QPoint p)
{
    // Points outside the yarn picture read as white, so a colour pick or a 3 x 3 patch at the
    // picture's edge never reads out of range.
    if (!base.rect().contains(p))
        return RGBQuad::FromRGB(255, 255, 255);
    // The fancy pixel wins only where the layer exists, covers the point and its mask marks it
    // painted; everywhere else the yarn's own pixel is shown.
    const bool painted = !fancy.IsNull() && fancy.image.rect().contains(p) && fancy.Painted(p.x(), p.y());
    // Both pictures are read as three bytes a pixel, and the bytes go into the quad in their
    // stored order with the fourth set to zero.
    const uchar *c = (painted ? fancy.image : base).constScanLine(p.y()) + 3 * p.x();
    return RGBQuad {c[0], c[1], c[2], 0};
}

// The "Fancy" layer of the canvas lent to the layer operations for one edit: its picture and mask are
// moved into a FancyLayer and back, so the edit works on the canvas's own pixels without a copy.
class LentFancy
{
public:
    // Layer 1 of the canvas is the fancy layer; when the canvas has no such layer the lent layer
    // stays empty and nothing is swapped either way.
    explicit LentFancy(TLmLayerImage &canvas) : m_layer(canvas.Layer(1))
    {
        if (m_layer) {
            std::swap(layer.image, m_layer->image.Image());
            std::swap(layer.mask, m_layer->mask.Image());
        }
    }
    // The pixels return to the canvas only here, so every caller keeps the lent object in an inner
    // block and invalidates or renders the views after that block ends.
    ~LentFancy()
    {
        if (m_layer) {
            std::swap(layer.image, m_layer->image.Image());
            std::swap(layer.mask, m_layer->mask.Image());
        }
    }
    // A copy would swap the same pixels back a second time, so copying is refused.
    LentFancy(const LentFancy &) = delete;
    LentFancy &operator=(const LentFancy &) = delete;

    FancyLayer layer;

private:
    TLmLayer *m_layer;
};

} // namespace

void TYarnDesignForm::RefreshViews()
{
    m_partImage->Invalidate();
    RenderFullView();
}

void TYarnDesignForm::RenderFullView()
{
    // Until the strip's picture has been allocated there is nothing to draw into.
    TLumoraBitmap *picture = m_fullImage->Image();
    if (!picture->Allocated())
        return;
    // A dyed yarn is drawn at scale 1.0, a made yarn at its geometry's scale, and the strip starts
    // at the scroll bar's value.
    DrawFullView(BaseImage(), Fancy(), m_dyed ? 1.0 : m_geometry.scale, m_fullScroll->value(), picture->Image());
    m_fullImage->Invalidate();
}

void TYarnDesignForm::SyncScrollBars()
{
    const QPoint max = m_partImage->MaxPosition();
    const LmView view = m_partImage->View();
    // Signals are blocked so that setting the range and value does not report a scroll back into
    // the view while it is being read.
    const QSignalBlocker h(m_partHScroll), v(m_partVScroll);
    m_partHScroll->setRange(0, max.x());
    // Steps are kept at least 1 for an empty view; the single step is a tenth of the visible
    // width, so 300 visible pixels scroll by 30.
    m_partHScroll->setPageStep(std::max(1, view.VisibleWidth()));
    m_partHScroll->setSingleStep(std::max(1, view.VisibleWidth() / 10));
    m_partHScroll->setValue(m_partImage->PositionX());
    m_partVScroll->setRange(0, max.y());
    m_partVScroll->setPageStep(std::max(1, view.VisibleHeight()));
    m_partVScroll->setValue(m_partImage->PositionY());
}

void TYarnDesignForm::SetSelection(const QRect &selection)
{
    // Normalising lets the two corners come in either order; an empty rectangle removes the
    // region, so edits cover the whole layer again.
    m_selection = selection.normalized();
    if (m_selection.isEmpty())
        m_partImage->Image()->RemoveRegion();
    else
        m_partImage->Image()->SetRegion(QRegion(m_selection));
    // Clearing the canvas drops the rubber band left by the window tool.
    m_partImage->ClearCanvas();
    m_partImage->Invalidate();
}

void TYarnDesignForm::DrawRubberBand(const QRect &rect)
{
    DrawDottedFrame(*m_partImage, rect);
}

void TYarnDesignForm::DrawGuide(std::optional<int> row, std::optional<int> column)
{
    m_partImage->ClearCanvas();
    if (!row && !column)
        return;
    QPainter *painter = m_partImage->GetCanvas();
    if (!painter)
        return;
    painter->setPen(QColor(255, 0, 0));
    // This is the canvas x of the column after the first visible one, i.e. one bitmap pixel's
    // width when the first visible column is at canvas 0; half of it centres the guide inside the
    // pixel.
    const int pixel = std::max(1, m_partImage->BitmapToCanvasX(m_partImage->PositionX() + 1));
    if (row) {
        const int y = m_partImage->BitmapToCanvasY(*row) + pixel / 2;
        painter->drawLine(0, y, m_partImage->width(), y);
    }
    if (column) {
        const int x = m_partImage->BitmapToCanvasX(*column) + pixel / 2;
        painter->drawLine(x, 0, x, m_partImage->height());
    }
    // Every successful GetCanvas is paired with this release.
    m_partImage->ReleaseCanvas();
}

void TYarnDesignForm::DrawCarriedBlock(QPoint at)
{
    DrawFancyBlock(*m_partImage, m_block, at);
}

void TYarnDesignForm::ShowPen()
{
    m_sbPenColor->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3)")
                                    .arg(m_pen.color.red)
                                    .arg(m_pen.color.green)
                                    .arg(m_pen.color.blue));
}

void TYarnDesignForm::ShowUndoHint()
{
    // The same button serves both ways: its tip follows the undo pair, and it is enabled only
    // while there is something to undo.
    m_sbUndo->setToolTip(m_undo.NextIsRedo() ? Text(TextRedo, "Redo") : Text(TextUndo, "Undo"));
    m_sbUndo->setEnabled(m_undo.CanUndo());
}

void TYarnDesignForm::StartEdit()
{
    // A new edit starts with no picture on the other side of the undo pair; TileMarkedStretch sets
    // one again only after calling this.
    m_undoBase = QImage();
    // A failed snapshot is reported, but the edit still goes ahead and the yarn is still marked
    // modified.
    if (!m_undo.StartEdit(Fancy(), QRegion(m_selection)))
        ReportFailure(YarnMakeStatus::NoMemory);
    m_modified = true;
    ShowUndoHint();
}

void TYarnDesignForm::SetTool(Tool tool)
{
    m_tool = tool;
    m_sbMove->setChecked(tool == Tool::Move);
    m_sbCopy->setChecked(tool == Tool::Copy);
    m_sbPoint1->setChecked(tool == Tool::Row1);
    m_sbPoint2->setChecked(tool == Tool::Row2);
    m_sbPointW->setChecked(tool == Tool::Column);
    m_partImage->ClearCanvas();
    // A carried block survives only a change to Move or Copy, and a first window corner only the
    // window tool.
    if (tool != Tool::Move && tool != Tool::Copy)
        m_block = FancyBlock();
    if (tool != Tool::Window)
        m_windowCorner.reset();
    EnableControls();
}

void TYarnDesignForm::PartImageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint p)
{
    if (!HasPictures())
        return;
    // A middle click or Shift+left click picks a colour whatever tool is active, before the tool
    // is looked at.
    const bool pick = button == Qt::MiddleButton || (button == Qt::LeftButton && (modifiers & Qt::ShiftModifier));
    if (pick) {
        PickColor(p);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const QRect image(QPoint(0, 0), BaseImage().size());
    switch (m_tool) {
    case Tool::Pen: {
        // The snapshot is taken once at the press, so a whole stroke undoes as one edit; m_last is
        // where the next mouse move's line starts.
        StartEdit();
        m_painting = true;
        m_last = p;
        {
            LentFancy lent(*m_partImage);
            PaintDisc(lent.layer, p.x(), p.y(), m_pen, m_sbErase->isChecked(), m_context.Rng());
        }
        m_partImage->Invalidate();
        break;
    }
    case Tool::Window:
        // Two clicks make a window: the first keeps the corner, the second clips the rectangle to
        // the picture; corners (50,80) then (10,20) select 41 x 61 pixels from (10,20).
        if (!m_windowCorner) {
            m_windowCorner = p;
            DrawRubberBand(QRect(p, p) & image);
        } else {
            const QRect selection = QRect(*m_windowCorner, p).normalized() & image;
            m_windowCorner.reset();
            SetSelection(selection);
            SetTool(Tool::Pen);
        }
        break;
    case Tool::Move:
    case Tool::Copy: {
        if (m_block.IsNull())
            break;
        StartEdit();
        const bool move = m_tool == Tool::Move;
        QPoint at;
        {
            LentFancy lent(*m_partImage);
            // The same placement is used by the mouse-move preview, so the block lands where it
            // was drawn.
            at = FancyBlockPlace(lent.layer, m_block, p);
            PlaceFancyBlock(lent.layer, m_block, at, move);
        }
        // Copy keeps its tool and block, so each further click places another copy; Move places
        // once and hands the block over as the selection.
        if (move) {
            // Move ends with the placed block selected.
            const QSize size = m_block.image.size();
            SetTool(Tool::Pen);
            SetSelection(QRect(at, size));
        }
        RefreshViews();
        break;
    }
    case Tool::Row1:
    case Tool::Row2:
        (m_tool == Tool::Row1 ? m_row1 : m_row2) = std::clamp(p.y(), 0, image.height() - 1) + 1;
        SetTool(Tool::Pen);
        break;
    case Tool::Column:
        m_column = std::clamp(p.x(), 0, image.width() - 1) + 1;
        SetTool(Tool::Pen);
        break;
    }
    EnableControls();
}

void TYarnDesignForm::PartImageMouseMove(Qt::MouseButtons buttons, QPoint p)
{
    if (!HasPictures())
        return;
    switch (m_tool) {
    case Tool::Pen:
        // A stroke continues only when it began with a press in the pen tool and the left button
        // is still held; a line from the last point keeps fast moves unbroken.
        if (m_painting && (buttons & Qt::LeftButton)) {
            {
                LentFancy lent(*m_partImage);
                PaintLine(lent.layer, m_last, p, m_pen, m_sbErase->isChecked(), m_context.Rng());
            }
            m_last = p;
            m_partImage->Invalidate();
        }
        break;
    case Tool::Window:
        if (m_windowCorner)
            DrawRubberBand(QRect(*m_windowCorner, p).normalized() & QRect(QPoint(0, 0), BaseImage().size()));
        break;
    case Tool::Move:
    case Tool::Copy:
        if (!m_block.IsNull())
            DrawCarriedBlock(FancyBlockPlace(Fancy(), m_block, p));
        break;
    case Tool::Row1:
    case Tool::Row2:
        // The guide follows the raw mouse position; only the click clamps it.
        DrawGuide(p.y(), std::nullopt);
        break;
    case Tool::Column:
        DrawGuide(std::nullopt, p.x());
        break;
    }
}

void TYarnDesignForm::PartImageMouseUp()
{
    // The strip is redrawn once, at the end of a stroke, rather than on every move.
    if (m_painting) {
        m_painting = false;
        RenderFullView();
    }
    EnableControls();
}

void TYarnDesignForm::PickColor(QPoint p)
{
    const QImage base = BaseImage();
    const FancyLayer fancy = Fancy();
    const RGBQuad pixel = ShownPixel(base, fancy, p);
    // A dyed yarn gives the pen the pixel itself plus the 3 x 3 patch around it, centred at (1,1);
    // cells off the picture are white.
    if (m_dyed) {
        // The pen takes the pixel and the 3 x 3 patch around it.
        QImage around(3, 3, QImage::Format_BGR888);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const RGBQuad c = ShownPixel(base, fancy, p + QPoint(i - 1, j - 1));
                uchar *to = around.scanLine(j) + 3 * i;
                to[0] = c.blue;
                to[1] = c.green;
                to[2] = c.red;
            }
        m_pen.color = pixel;
        m_pen.patch = ColorPatch(around, 1, 1);
    } else if (const std::optional<RGBQuad> ply = PickPlyColor(pixel, YarnRecord().plies)) {
        m_pen.color = *ply;
    }
    ShowPen();
}

void TYarnDesignForm::sbPenColorClick()
{
    // Without a colour dialog the click does nothing; an invalid colour means cancelled.
    if (!askColor)
        return;
    const QColor chosen = askColor(QColor(m_pen.color.red, m_pen.color.green, m_pen.color.blue));
    if (!chosen.isValid())
        return;
    m_pen.color = RGBQuad::FromRGB(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue()));
    // Filling the patch replaces one left by an earlier pick on a dyed yarn, so the pen paints the
    // chosen colour alone.
    m_pen.patch.fill(m_pen.color);
    ShowPen();
}

void TYarnDesignForm::sbGridClick()
{
    m_partImage->SetGrid(m_sbGrid->isChecked());
}

void TYarnDesignForm::sbWindowRectangle()
{
    SetTool(Tool::Window);
}

void TYarnDesignForm::sbWindowOff()
{
    SetTool(Tool::Pen);
    SetSelection(QRect());
}

void TYarnDesignForm::sbMoveCopyClick(bool move)
{
    const Tool tool = move ? Tool::Move : Tool::Copy;
    // Clicking the active Move or Copy button again, or clicking with no selection or no yarn,
    // returns to the pen.
    if (m_tool == tool || m_selection.isEmpty() || !HasPictures()) {
        SetTool(Tool::Pen);
        return;
    }
    m_block = LiftFancyBlock(Fancy(), m_selection);
    if (m_block.IsNull()) {
        ReportFailure(YarnMakeStatus::NoMemory);
        SetTool(Tool::Pen);
        return;
    }
    // The lifted block is held across SetTool and put back afterwards, so the new tool starts
    // carrying it.
    const FancyBlock lifted = m_block;
    SetTool(tool);
    m_block = lifted;
}

void TYarnDesignForm::sbUndoClick()
{
    // Undo may hand back the selection of the snapshot it swaps in, which then becomes the window.
    QRegion selection(m_selection);
    bool undone = false;
    {
        LentFancy lent(*m_partImage);
        undone = m_undo.Undo(lent.layer, &selection);
    }
    if (undone) {
        TLmLayer *bottom = m_partImage->Layer(0);
        // When the last edit also changed the yarn picture, the pictures are swapped too, so the
        // next press (a redo) swaps them back.
        if (!m_undoBase.isNull() && bottom) {
            QImage present = bottom->image.Image();
            bottom->image.Adopt(std::move(m_undoBase));
            m_undoBase = std::move(present);
            m_partImage->MakeBeforeBitmap();
        }
        m_modified = true;
        SetSelection(selection.boundingRect());
        RefreshViews();
    }
    ShowUndoHint();
    EnableControls();
}

void TYarnDesignForm::cbFancyClick()
{
    // Only unticking, with a yarn shown, clears the layer.
    if (m_cbFancy->isChecked() || !HasPictures())
        return;
    // Unticking clears the fancy layer; Undo brings it back.
    StartEdit();
    {
        LentFancy lent(*m_partImage);
        ClearFancyLayer(lent.layer);
    }
    RefreshViews();
    EnableControls();
}

void TYarnDesignForm::sbFancyThickMeasureClick()
{
    m_measurePanel->setVisible(m_sbFancyThickMeasure->isChecked());
    // Hiding the measure panel takes away its row and column tools, so the pen returns.
    if (!m_measurePanel->isVisible() && (m_tool == Tool::Row1 || m_tool == Tool::Row2 || m_tool == Tool::Column))
        SetTool(Tool::Pen);
}

void TYarnDesignForm::sbFThickClick()
{
    // Both rows must be marked before a thickness can be taken.
    if (!m_row1 || !m_row2)
        return;
    m_fancyTop = std::min(*m_row1, *m_row2);
    m_fancyBottom = std::max(*m_row1, *m_row2);
    // Rows 45 and 30 give top 30, bottom 45 and thickness 15 pixels; the text converts them with
    // the scale into the chosen unit.
    m_fancyThickness = std::abs(*m_row1 - *m_row2);
    m_modified = true;
    const double scale = m_dyed ? 1.0 : m_geometry.scale;
    m_lbFThick->setText(FancyMeasureText(m_fancyThickness, scale, m_lengthInCm) + QLatin1Char(' ')
                        + (m_lengthInCm ? Text(TextCm, "Cm") : Text(TextInch, "Inch")));
}

void TYarnDesignForm::sbFWidthClick()
{
    if (!m_column)
        return;
    // The one-based column counts pixels from the picture's left edge, so a click at x = 61 gives
    // a width of 62.
    m_fancyRepeat = *m_column;
    m_modified = true;
    const double scale = m_dyed ? 1.0 : m_geometry.scale;
    m_lbFWidth->setText(FancyMeasureText(m_fancyRepeat, scale, m_lengthInCm) + QLatin1Char(' ')
                        + (m_lengthInCm ? Text(TextCm, "Cm") : Text(TextInch, "Inch")));
}

void TYarnDesignForm::ForgetStretch(bool stripCurrent)
{
    // A half-made mark and the last stretch are both dropped; the flag decides whether new marks
    // are accepted.
    m_stripCurrent = stripCurrent;
    m_markStart.reset();
    m_stretch.reset();
    // This can run before the views are built.
    if (m_fullImage)
        m_fullImage->ClearCanvas();
}

void TYarnDesignForm::DrawMark(int x)
{
    m_fullImage->ClearCanvas();
    if (!m_markStart)
        return;
    QPainter *painter = m_fullImage->GetCanvas();
    if (!painter)
        return;
    // The start stays where it was clicked on the yarn, however far the strip has scrolled since.
    const int start = m_markStartX + m_markStartScroll - m_fullScroll->value();
    QPen dots(QColor(255, 0, 0));
    dots.setStyle(Qt::DotLine);
    painter->setPen(dots);
    painter->drawRect(QRect(QPoint(std::min(start, x), 0), QPoint(std::max(start, x), kYarnBandRows - 1)));
    m_fullImage->ReleaseCanvas();
}

void TYarnDesignForm::FullImageMouseDown(Qt::MouseButton button, QPoint p)
{
    // Marks need a left click, a strip that still shows the current yarn, and a yarn in the
    // canvas.
    if (button != Qt::LeftButton || !m_stripCurrent || !HasPictures())
        return;
    const double scale = m_dyed ? 1.0 : m_geometry.scale;
    // The strip x becomes a column of the full picture through the scroll position and the scale.
    const int column = StripColumn(p.x(), m_fullScroll->value(), scale);
    if (!m_markStart) {
        m_markStart = column;
        m_markStartX = p.x();
        m_markStartScroll = m_fullScroll->value();
        m_stretch.reset(); // a new mark replaces the last one
        DrawMark(p.x());
        EnableControls();
        return;
    }
    const int start = *m_markStart;
    m_markStart.reset();
    m_fullImage->ClearCanvas();
    // Once the second click is handled the mark is gone whatever happens next; two columns that
    // give no stretch leave nothing marked.
    const std::optional<YarnStretch> stretch = wc::MarkedStretch(start, column, BaseImage().width());
    if (!stretch)
        return;
    // The stretch is cut from both the fancy layer and the yarn picture, and is kept only when
    // both cuts succeed.
    const FancyLayer layer = StretchOfLayer(Fancy(), *stretch);
    const QImage picture = StretchOfImage(BaseImage(), *stretch);
    if (layer.IsNull() || picture.isNull()) {
        ReportFailure(YarnMakeStatus::NoMemory);
        return;
    }
    m_stretch = stretch;
    TileMarkedStretch(layer, picture);
}

void TYarnDesignForm::FullImageMouseMove(QPoint p)
{
    if (m_markStart)
        DrawMark(p.x());
}

void TYarnDesignForm::TileMarkedStretch(const FancyLayer &stretch, const QImage &picture)
{
    StartEdit();
    // A dyed yarn has no body band of its own: all of it counts as the body.
    const int thickness = m_dyed || m_geometry.thickness <= 0 ? kYarnBandRows : m_geometry.thickness;
    bool tiled = false;
    {
        LentFancy lent(*m_partImage);
        // The Super box is passed to the tiling as it stands at this moment.
        tiled = TileStretchAt(lent.layer, stretch, m_stretch->start, m_cbSuper->isChecked(), thickness);
    }
    if (!tiled) {
        ReportFailure(YarnMakeStatus::NoMemory);
        return;
    }
    // The tiled look is flattened into the picture only for a yarn read from a file, not dyed,
    // with the Fancy box unticked.
    if (m_flattenOnTile && !m_dyed && !m_cbFancy->isChecked()) {
        // A yarn read from a file that is not marked fancy takes the tiled look into its own picture.
        TLmLayer *bottom = m_partImage->Layer(0);
        QImage base = BaseImage();
        const QImage anchored = RotatedColumns(picture, AnchorShift(m_stretch->start, picture.width()));
        bool flat = false;
        if (bottom && !anchored.isNull()) {
            LentFancy lent(*m_partImage);
            flat = FlattenTiledStretch(base, lent.layer, anchored);
        }
        if (flat) {
            // The old picture is kept for Undo only when a snapshot exists, so Undo restores the
            // picture together with the fancy layer.
            if (m_undo.CanUndo())
                m_undoBase = bottom->image.Image();
            bottom->image.Adopt(std::move(base));
            m_partImage->MakeBeforeBitmap();
        }
    }
    RefreshViews();
    EnableControls();
}

void TYarnDesignForm::sbRepeatClick()
{
    // Repeat needs a marked stretch on a strip that still shows the yarn it was marked on.
    if (!m_stretch || !m_stripCurrent || !HasPictures())
        return;
    const FancyLayer layer = StretchOfLayer(Fancy(), *m_stretch);
    const QImage picture = StretchOfImage(BaseImage(), *m_stretch);
    TYarnRepeatForm form(this, m_context);
    // A plain yarn's window gets its ply colours; a dyed yarn gets none.
    const std::vector<RGBQuad> colors = m_dyed ? std::vector<RGBQuad>() : PlyColors(YarnRecord().plies);
    if (layer.IsNull() || picture.isNull()
        || !form.Open(layer, picture, colors, m_dyed, m_dyed ? 1.0 : m_geometry.scale)) {
        ReportFailure(YarnMakeStatus::NoMemory);
        return;
    }
    // A replacement dialog runs when one is set; otherwise the window runs modally.
    const bool ok = execRepeatDialog ? execRepeatDialog(form) : form.exec() == QDialog::Accepted;
    if (!ok)
        return;
    const FancyLayer result = form.Result();
    if (result.IsNull()) {
        ReportFailure(YarnMakeStatus::NoMemory);
        return;
    }
    // The result is tiled with the picture cut before the window opened, at the start of the
    // stretch still marked.
    TileMarkedStretch(result, picture);
}

} // namespace wc
