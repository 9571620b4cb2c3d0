// The yarn design window: the fancy layer's tools (pen, eraser, colour pick, window, move and copy,
// undo) and the fancy measure.
#include "yarn/yarndesign_f.h"

#include "shell/appcontext.h"
#include "yarn/yarndesign.h"
#include "yarn/yarnimageview.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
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
    if (!base.rect().contains(p))
        return RGBQuad::FromRGB(255, 255, 255);
    const bool painted = !fancy.IsNull() && fancy.image.rect().contains(p) && fancy.Painted(p.x(), p.y());
    const uchar *c = (painted ? fancy.image : base).constScanLine(p.y()) + 3 * p.x();
    return RGBQuad {c[0], c[1], c[2], 0};
}

} // namespace

void TYarnDesignForm::RefreshViews()
{
    m_partImage->update();
    m_fullImage->update();
}

void TYarnDesignForm::SyncScrollBars()
{
    const QSize image = m_partImage->ImageSize();
    const QSize visible = m_partImage->VisibleImageSize();
    const QPoint at = m_partImage->Position();
    const QSignalBlocker h(m_partHScroll), v(m_partVScroll);
    m_partHScroll->setRange(0, std::max(0, image.width() - visible.width()));
    m_partHScroll->setPageStep(std::max(1, visible.width()));
    m_partHScroll->setSingleStep(std::max(1, visible.width() / 10));
    m_partHScroll->setValue(at.x());
    m_partVScroll->setRange(0, std::max(0, image.height() - visible.height()));
    m_partVScroll->setPageStep(std::max(1, visible.height()));
    m_partVScroll->setValue(at.y());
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
    m_sbUndo->setToolTip(m_undo.NextIsRedo() ? Text(TextRedo, "Redo") : Text(TextUndo, "Undo"));
    m_sbUndo->setEnabled(m_undo.CanUndo());
}

void TYarnDesignForm::StartEdit()
{
    if (!m_undo.StartEdit(m_images.fancy, QRegion(m_selection)))
        ReportFailure(YarnMakeStatus::NoMemory);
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
    m_partImage->SetGuide(std::nullopt, std::nullopt);
    if (tool != Tool::Move && tool != Tool::Copy) {
        m_block = FancyBlock();
        m_partImage->SetCarriedBlock(nullptr, QPoint());
    }
    if (tool != Tool::Window)
        m_windowCorner.reset();
    EnableControls();
}

void TYarnDesignForm::PartImageMouseDown(QPoint p, QMouseEvent *event)
{
    if (m_images.band.isNull() || m_images.fancy.IsNull())
        return;
    const bool pick = event->button() == Qt::MiddleButton
        || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
    if (pick) {
        PickColor(p);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const QRect image = m_images.fancy.image.rect();
    switch (m_tool) {
    case Tool::Pen:
        StartEdit();
        m_painting = true;
        m_last = p;
        PaintDisc(m_images.fancy, p.x(), p.y(), m_pen, m_sbErase->isChecked(), m_context.Rng());
        RefreshViews();
        break;
    case Tool::Window:
        if (!m_windowCorner) {
            m_windowCorner = p;
            m_partImage->SetSelection(QRect(p, p) & image);
        } else {
            m_selection = QRect(*m_windowCorner, p).normalized() & image;
            m_windowCorner.reset();
            m_partImage->SetSelection(m_selection);
            SetTool(Tool::Pen);
        }
        break;
    case Tool::Move:
    case Tool::Copy: {
        if (m_block.IsNull())
            break;
        StartEdit();
        const QPoint at = FancyBlockPlace(m_images.fancy, m_block, p);
        const bool move = m_tool == Tool::Move;
        PlaceFancyBlock(m_images.fancy, m_block, at, move);
        if (move) {
            // Move ends with the placed block selected.
            m_selection = QRect(at, m_block.image.size());
            m_partImage->SetSelection(m_selection);
            SetTool(Tool::Pen);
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

void TYarnDesignForm::PartImageMouseMove(QPoint p, QMouseEvent *event)
{
    if (m_images.fancy.IsNull())
        return;
    switch (m_tool) {
    case Tool::Pen:
        if (m_painting && (event->buttons() & Qt::LeftButton)) {
            PaintLine(m_images.fancy, m_last, p, m_pen, m_sbErase->isChecked(), m_context.Rng());
            m_last = p;
            RefreshViews();
        }
        break;
    case Tool::Window:
        if (m_windowCorner)
            m_partImage->SetSelection(QRect(*m_windowCorner, p).normalized() & m_images.fancy.image.rect());
        break;
    case Tool::Move:
    case Tool::Copy:
        if (!m_block.IsNull())
            m_partImage->SetCarriedBlock(&m_block, FancyBlockPlace(m_images.fancy, m_block, p));
        break;
    case Tool::Row1:
    case Tool::Row2:
        m_partImage->SetGuide(p.y(), std::nullopt);
        break;
    case Tool::Column:
        m_partImage->SetGuide(std::nullopt, p.x());
        break;
    }
}

void TYarnDesignForm::PartImageMouseUp(QPoint, QMouseEvent *)
{
    m_painting = false;
    EnableControls();
}

void TYarnDesignForm::PickColor(QPoint p)
{
    const RGBQuad pixel = ShownPixel(m_images.band, m_images.fancy, p);
    if (m_dyed) {
        // The pen takes the pixel and the 3 x 3 patch around it.
        QImage around(3, 3, QImage::Format_BGR888);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const RGBQuad c = ShownPixel(m_images.band, m_images.fancy, p + QPoint(i - 1, j - 1));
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
    if (!askColor)
        return;
    const QColor chosen = askColor(QColor(m_pen.color.red, m_pen.color.green, m_pen.color.blue));
    if (!chosen.isValid())
        return;
    m_pen.color = RGBQuad::FromRGB(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue()));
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
    m_selection = QRect();
    m_partImage->SetSelection(QRect());
    SetTool(Tool::Pen);
}

void TYarnDesignForm::sbMoveCopyClick(bool move)
{
    const Tool tool = move ? Tool::Move : Tool::Copy;
    if (m_tool == tool || m_selection.isEmpty() || m_images.fancy.IsNull()) {
        SetTool(Tool::Pen);
        return;
    }
    m_block = LiftFancyBlock(m_images.fancy, m_selection);
    if (m_block.IsNull()) {
        ReportFailure(YarnMakeStatus::NoMemory);
        SetTool(Tool::Pen);
        return;
    }
    const FancyBlock lifted = m_block;
    SetTool(tool);
    m_block = lifted;
}

void TYarnDesignForm::sbUndoClick()
{
    QRegion selection(m_selection);
    if (m_undo.Undo(m_images.fancy, &selection)) {
        m_selection = selection.boundingRect();
        m_partImage->SetSelection(m_selection);
        RefreshViews();
    }
    ShowUndoHint();
    EnableControls();
}

void TYarnDesignForm::cbFancyClick()
{
    if (m_cbFancy->isChecked() || m_images.fancy.IsNull())
        return;
    // Unticking clears the fancy layer; Undo brings it back.
    StartEdit();
    ClearFancyLayer(m_images.fancy);
    RefreshViews();
    EnableControls();
}

void TYarnDesignForm::sbFancyThickMeasureClick()
{
    m_measurePanel->setVisible(m_sbFancyThickMeasure->isChecked());
    if (!m_measurePanel->isVisible() && (m_tool == Tool::Row1 || m_tool == Tool::Row2 || m_tool == Tool::Column))
        SetTool(Tool::Pen);
}

void TYarnDesignForm::sbFThickClick()
{
    if (!m_row1 || !m_row2)
        return;
    m_fancyTop = std::min(*m_row1, *m_row2);
    m_fancyBottom = std::max(*m_row1, *m_row2);
    m_fancyThickness = std::abs(*m_row1 - *m_row2);
    const double scale = m_dyed ? 1.0 : m_images.geometry.scale;
    m_lbFThick->setText(FancyMeasureText(m_fancyThickness, scale, m_lengthInCm) + QLatin1Char(' ')
                        + (m_lengthInCm ? Text(TextCm, "Cm") : Text(TextInch, "Inch")));
}

void TYarnDesignForm::sbFWidthClick()
{
    if (!m_column)
        return;
    m_fancyRepeat = *m_column;
    const double scale = m_dyed ? 1.0 : m_images.geometry.scale;
    m_lbFWidth->setText(FancyMeasureText(m_fancyRepeat, scale, m_lengthInCm) + QLatin1Char(' ')
                        + (m_lengthInCm ? Text(TextCm, "Cm") : Text(TextInch, "Inch")));
}

} // namespace wc
