/*
 * A dialog for editing a yarn's repeat stretch: Open takes the stretch layer, the yarn picture,
 * the yarn colours, whether the yarn is dyed, and a scale; it rotates both the stretch and the
 * picture by the same seam shift, shows the picture as the bottom canvas layer and the working
 * stretch as the top layer, and Result rotates the work back. Mouse clicks act by mode: paint,
 * window selection, moving or copying a lifted block, and colour replacement. Every edit first
 * calls StartEdit, which records undo state for the selection. Zoom, scroll bar and ruler are kept
 * in step through SyncScroll.
 */
#include "yarn/yarnrepeat_f.h"

#include "imaging/lmlayerimage.h"
#include "imaging/rulers.h"
#include "shell/appcontext.h"
#include "shell/statuscodes.h"
#include "shell/uitext.h"
#include "yarn/fancyoverlay.h"
#include "yarn/yarnrepeat.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace wc {

namespace {

// Canvas height in rows; the canvas starts 1 by kRows and its minimum height is twice this.
constexpr int kRows = 100;
// Swatch i goes to grid row i / 5, column i % 5, so swatch 7 sits at row 1, column 2.
constexpr int kSwatchesPerRow = 5;
constexpr QSize kSwatch(25, 18);
// Step 4 gives the canvas zoom factor 1 << 3 = 8 in seZoomChange.
constexpr int kInitialZoomStep = 4;

constexpr int kCommonOk = 0; // "Common": the OK button
constexpr int kCommonCancel = 1; // "Common": the Cancel button
constexpr int kCommonRedo = 30; // "Common": the Undo button's hint while it redoes

// Colours a button through a style sheet: red 10, green 20, blue 30 give "background-color:
// rgb(10, 20, 30)".
void ShowSwatch(QToolButton *button, const RGBQuad &c)
{
    button->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3)").arg(c.red).arg(c.green).arg(c.blue));
}

// Reads three bytes at offset 3 * x of scan line y, so the image must hold three bytes per pixel
// and p must lie inside it; callers check p first. The bytes go into RGBQuad in stored order.
RGBQuad PixelOf(const QImage &image, QPoint p)
{
    const uchar *c = image.constScanLine(p.y()) + 3 * p.x();
    return RGBQuad {c[0], c[1], c[2], 0};
}

// Only pure 255, 255, 255 counts; near-white shades do not.
bool IsWhite(const RGBQuad &c)
{
    return c.red == 255 && c.green == 255 && c.blue == 255;
}

} // namespace

TYarnRepeatForm::TYarnRepeatForm(QWidget *parent, AppContext &context) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("YarnRepeatForm"));
    // The texts are loaded before BuildControls, since the controls take their captions through
    // Tr.
    m_texts = context.LoadTexts(QStringLiteral("YarnRepeat"));
    // Width 1 matches the pen width spin box's starting value.
    m_pen.width = 1;
    BuildControls();
    context.ApplyUiFont(this);
}

TYarnRepeatForm::~TYarnRepeatForm() = default;

// Text n of the "YarnRepeat" section, or the fallback when the section lacks it.
QString TYarnRepeatForm::Tr(int n, const char *fallback) const
{
    return TextOr(m_texts, n, fallback);
}

void TYarnRepeatForm::BuildControls()
{
    setWindowTitle(Tr(TextCaption, "Yarn Repeat"));
    setMinimumSize(700, 600);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(BuildToolPanel());

    // The ruler counts the yarn's dots in inches (160 a inch) over the stretch as shown.
    m_ruler = new TRuler(this);
    m_ruler->setObjectName(QStringLiteral("RepeatRuler"));
    m_ruler->SetOrientations(RulerOrientation::soRHori);
    m_ruler->SetDPI(160);
    m_ruler->SetUnit(RulerUnit::uInch);
    m_ruler->setFixedHeight(20);
    layout->addWidget(m_ruler);
    m_canvas = new TLmLayerImage(this);
    m_canvas->setObjectName(QStringLiteral("RepeatImage"));
    m_canvas->setMinimumSize(600, 2 * kRows);
    m_canvas->SetCoordinationTransfer(true);
    // A 1 by kRows white placeholder; Open adopts the real picture into the bottom layer.
    m_canvas->Image()->Create(1, kRows);
    m_canvas->Image()->Fill(0xFFFFFF);
    // Layer 1, named "Fancy", is where ShowWork puts the working stretch and its mask.
    m_canvas->AddLayer(QStringLiteral("Fancy"), 1, kRows, 24, 0xFFFFFF);
    m_canvas->SetIndex(0);
    layout->addWidget(m_canvas, 1);
    m_hScroll = new QScrollBar(Qt::Horizontal, this);
    m_hScroll->setObjectName(QStringLiteral("RepeatScrollBar"));
    layout->addWidget(m_hScroll);
    // The bar moves the canvas horizontally and keeps its vertical position; SyncScroll blocks the
    // bar's signals when it writes back, so the two do not feed each other.
    connect(m_hScroll, &QScrollBar::valueChanged, this,
            [this](int x) { m_canvas->SetPosition(x, m_canvas->PositionY()); });
    connect(m_canvas, &TLmImage::OnPositionChange, this, &TYarnRepeatForm::SyncScroll);
    connect(m_canvas, &TLmGraphicControl::OnMouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint p) {
                MouseDown(button, modifiers, p);
            });
    connect(m_canvas, &TLmGraphicControl::OnMouseMove, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint p) { MouseMove(buttons, p); });
    connect(m_canvas, &TLmGraphicControl::OnMouseUp, this, [this] { MouseUp(); });

    auto *bottom = new QHBoxLayout;
    m_colorGrid = new QWidget(this);
    m_colorGrid->setObjectName(QStringLiteral("ColorGrid"));
    m_colorLayout = new QGridLayout(m_colorGrid);
    m_colorLayout->setContentsMargins(0, 0, 0, 0);
    // With 25-pixel swatches the spacing is 5, so swatch columns start 30 pixels apart.
    m_colorLayout->setSpacing(30 - kSwatch.width());
    bottom->addWidget(m_colorGrid);
    m_sbPenPlain = YarnToolButton(this, "sbPenPlain", QString(), true);
    m_sbPenDarker = YarnToolButton(this, "sbPenDarker", QString(), true);
    m_sbPenColor = YarnToolButton(this, "sbPenColor", QString());
    for (QToolButton *b : {m_sbPenPlain, m_sbPenDarker, m_sbPenColor}) {
        // The pen buttons are twice a swatch, 50 by 36.
        b->setFixedSize(2 * kSwatch.width(), 2 * kSwatch.height());
        bottom->addWidget(b);
    }
    m_sbPenPlain->setToolTip(Tr(TextPenColor, "Pen Color"));
    m_sbPenDarker->setToolTip(Tr(TextPenColor, "Pen Color"));
    m_sbPenColor->setToolTip(Tr(TextPenColor, "Pen Color"));
    // sbPenColor has no click handler; it only shows the colour the pen paints.
    connect(m_sbPenPlain, &QToolButton::clicked, this, [this] { ChoosePen(false); });
    connect(m_sbPenDarker, &QToolButton::clicked, this, [this] { ChoosePen(true); });
    bottom->addStretch(1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(TextOr(m_context.CommonTexts(), kCommonOk, "OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(TextOr(m_context.CommonTexts(), kCommonCancel, "Cancel"));
    // A carried block is dropped before the stretch goes back.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        SetMode(Mode::Paint);
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
}

QWidget *TYarnRepeatForm::BuildToolPanel()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto *zoomLabel = new QLabel(Tr(TextZoom, "Zoom"), panel);
    m_seZoom = new QSpinBox(panel);
    m_seZoom->setObjectName(QStringLiteral("seZoom"));
    // Steps 1 to 4 become zoom factors 1, 2, 4 and 8 in seZoomChange.
    m_seZoom->setRange(1, 4);
    m_seZoom->setValue(kInitialZoomStep);
    connect(m_seZoom, &QSpinBox::valueChanged, this, &TYarnRepeatForm::seZoomChange);
    auto *widthLabel = new QLabel(Tr(TextPenWidth, "Pen Width"), panel);
    m_spPenWidth = new QSpinBox(panel);
    m_spPenWidth->setObjectName(QStringLiteral("spPenWidth"));
    m_spPenWidth->setRange(1, 5);
    m_spPenWidth->setValue(1);
    // The width goes into m_pen at once; Open copies the spin box value again when it resets the
    // pen.
    connect(m_spPenWidth, &QSpinBox::valueChanged, this, [this](int w) { m_pen.width = w; });
    m_sbPen = YarnToolButton(panel, "sbPen", Tr(TextPen, "Pen"), true);
    m_sbErase = YarnToolButton(panel, "sbErase", Tr(TextErase, "Erase"), true);
    m_sbWindow = YarnToolButton(panel, "sbWindow", Tr(TextWindow, "Window"), true);
    m_sbOff = YarnToolButton(panel, "sbOff", Tr(TextOff, "Off"));
    m_sbMove = YarnToolButton(panel, "sbMove", Tr(TextMove, "Move"), true);
    m_sbCopy = YarnToolButton(panel, "sbCopy", Tr(TextCopy, "Copy"), true);
    m_sbLR = YarnToolButton(panel, "sbLR", Tr(TextLeftRight, "LR"));
    m_sbTB = YarnToolButton(panel, "sbTB", Tr(TextTopBottom, "T/B"));
    m_sb180 = YarnToolButton(panel, "sb180", Tr(TextHalfTurn, "180"));
    m_sbNor = YarnToolButton(panel, "sbNor", Tr(TextNormal, "Nor"));
    m_cbProportion = new QCheckBox(Tr(TextProportion, "Proportion"), panel);
    m_cbProportion->setObjectName(QStringLiteral("cbProportion"));
    m_sbChangeColor = YarnToolButton(panel, "sbChangeColor", Tr(TextChangeColor, "Change Color"), true);
    m_sbUndo = YarnToolButton(panel, "sbUndo", Tr(TextUndo, "Undo"));
    for (QWidget *w : std::initializer_list<QWidget *> {
             zoomLabel, m_seZoom, widthLabel, m_spPenWidth, m_sbPen, m_sbErase, m_sbWindow, m_sbOff, m_sbMove,
             m_sbCopy, m_sbLR, m_sbTB, m_sb180, m_sbNor, m_cbProportion, m_sbChangeColor, m_sbUndo})
        row->addWidget(w);
    row->addStretch(1);

    connect(m_sbPen, &QToolButton::clicked, this, [this] { SetMode(Mode::Paint); });
    connect(m_sbWindow, &QToolButton::clicked, this, [this] { SetMode(Mode::Window); });
    connect(m_sbOff, &QToolButton::clicked, this, &TYarnRepeatForm::sbOffClick);
    // Move and Copy lift the selection into a carried block; pressing the active one again drops
    // the block and returns to Paint, through LiftBlock.
    connect(m_sbMove, &QToolButton::clicked, this, [this] { LiftBlock(Mode::Move); });
    connect(m_sbCopy, &QToolButton::clicked, this, [this] { LiftBlock(Mode::Copy); });
    connect(m_sbLR, &QToolButton::clicked, this, [this] { MirrorBlock(true, false); });
    connect(m_sbTB, &QToolButton::clicked, this, [this] { MirrorBlock(false, true); });
    // 180 mirrors both ways, which turns the block a half turn.
    connect(m_sb180, &QToolButton::clicked, this, [this] { MirrorBlock(true, true); });
    connect(m_sbNor, &QToolButton::clicked, this, &TYarnRepeatForm::sbNorClick);
    connect(m_sbChangeColor, &QToolButton::clicked, this, [this] { SetMode(Mode::ChangeColor); });
    connect(m_sbUndo, &QToolButton::clicked, this, &TYarnRepeatForm::sbUndoClick);
    // Toggling the eraser only refreshes the shown pen; PaintPen substitutes white at paint time.
    connect(m_sbErase, &QToolButton::toggled, this, [this] { ShowPen(); });
    return panel;
}

bool TYarnRepeatForm::Open(const FancyLayer &stretch, const QImage &picture, const std::vector<RGBQuad> &colors,
                           bool dyed, double scale)
{
    const int w = stretch.Width();
    // A null stretch, zero width, or a picture of a different width makes Open fail before any
    // state changes.
    if (stretch.IsNull() || w < 1 || picture.width() != w)
        return false;
    m_shift = SeamShift(w);
    FancyLayer work = RotatedLayer(stretch, m_shift);
    // The picture is brought to three bytes per pixel, which PixelOf relies on when reading it.
    const QImage base
        = picture.format() == QImage::Format_BGR888 ? picture : picture.convertToFormat(QImage::Format_BGR888);
    QImage shown = base.isNull() ? QImage() : RotatedColumns(base, m_shift);
    if (work.IsNull() || shown.isNull())
        return false;
    // Members change only after both rotations succeed, so a failed Open leaves the previous work
    // in place.
    m_work = std::move(work);
    m_picture = std::move(shown);
    m_colors = colors;
    m_dyed = dyed;
    // A scale of zero or below becomes 1.0, which keeps the ruler's division in SyncScroll away
    // from zero.
    m_scale = scale > 0 ? scale : 1.0;
    // The pen returns to its defaults but keeps the spin box width; plain and darker both start as
    // the default pen colour.
    m_pen = FancyPen();
    m_pen.width = m_spPenWidth->value();
    m_pen.dyed = dyed;
    m_pen.patch.fill(m_pen.color);
    m_plain = m_darker = m_pen.color;
    // A new stretch starts with no undo history, no selection and no pending colour source.
    m_undo.Clear();
    m_selection = QRect();
    m_source.reset();
    TLmLayer *bottom = m_canvas->Layer(0);
    bottom->image.Adopt(m_picture);
    m_canvas->MakeBeforeBitmap();
    BuildColorGrid();
    {
        // The blocker stops the spin box's signal, and the call below applies step 4 even when the
        // box already held it.
        const QSignalBlocker block(m_seZoom);
        m_seZoom->setValue(kInitialZoomStep);
    }
    seZoomChange(kInitialZoomStep);
    SetMode(Mode::Paint);
    ShowWork();
    ShowPen();
    ShowUndoHint();
    return true;
}

// Rotating by (w - shift) % w completes the full width: with w 100 and shift 30 it rotates 70
// more; with shift 0 the modulo gives 0 instead of 100. An empty work gives a null layer.
FancyLayer TYarnRepeatForm::Result() const
{
    const int w = m_work.Width();
    return w < 1 ? FancyLayer() : RotatedLayer(m_work, (w - m_shift) % w);
}

void TYarnRepeatForm::BuildColorGrid()
{
    // Swatches from an earlier Open are deleted along with their layout items before the new
    // colours are added.
    while (QLayoutItem *item = m_colorLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // A dyed yarn takes its colours from the picture; the grid and the plain/darker pair are for the plies.
    m_colorGrid->setVisible(!m_dyed);
    m_sbPenPlain->setVisible(!m_dyed);
    m_sbPenDarker->setVisible(!m_dyed);
    m_sbPenColor->setVisible(m_dyed);
    if (m_dyed)
        return;
    for (size_t i = 0; i < m_colors.size(); ++i) {
        auto *swatch = new QToolButton(m_colorGrid);
        swatch->setObjectName(QStringLiteral("sbColor%1").arg(i));
        swatch->setFixedSize(kSwatch);
        ShowSwatch(swatch, m_colors[i]);
        const RGBQuad color = m_colors[i];
        // Each swatch captures its colour by value, so the lambda does not depend on m_colors
        // afterwards.
        connect(swatch, &QToolButton::clicked, this, [this, color] { ColorClick(color); });
        m_colorLayout->addWidget(swatch, int(i) / kSwatchesPerRow, int(i) % kSwatchesPerRow);
    }
}

void TYarnRepeatForm::ColorClick(const RGBQuad &color)
{
    m_plain = color;
    // A swatch sets both the plain shade and its darker partner, and the pen takes the plain one.
    m_darker = DarkerColor(color);
    ChoosePen(false);
}

void TYarnRepeatForm::ChoosePen(bool darker)
{
    m_pen.color = darker ? m_darker : m_plain;
    // A chosen pen paints a solid patch; only PickPen gives the pen a patch taken from the
    // picture.
    m_pen.patch.fill(m_pen.color);
    ShowPen();
}

FancyPen TYarnRepeatForm::PaintPen() const
{
    // The eraser paints white; the chosen colour comes back when it is released.
    FancyPen pen = m_pen;
    if (m_sbErase->isChecked())
        pen.color = RGBQuad::FromRGB(255, 255, 255);
    return pen;
}

void TYarnRepeatForm::ShowPen()
{
    ShowSwatch(m_sbPenPlain, m_plain);
    ShowSwatch(m_sbPenDarker, m_darker);
    ShowSwatch(m_sbPenColor, PaintPen().color);
    // When plain and darker hold the same value only the plain button shows as checked.
    m_sbPenPlain->setChecked(m_pen.color.Value() == m_plain.Value());
    m_sbPenDarker->setChecked(!m_sbPenPlain->isChecked() && m_pen.color.Value() == m_darker.Value());
}

void TYarnRepeatForm::ShowUndoHint()
{
    // The tooltip reads Redo when the next undo step would redo; the button is disabled when there
    // is nothing to undo.
    m_sbUndo->setToolTip(m_undo.NextIsRedo() ? TextOr(m_context.CommonTexts(), kCommonRedo, "Redo")
                                             : Tr(TextUndo, "Undo"));
    m_sbUndo->setEnabled(m_undo.CanUndo());
}

void TYarnRepeatForm::ShowWork()
{
    TLmLayer *top = m_canvas->Layer(1);
    // Nothing is shown before Open has given the form a working stretch.
    if (!top || m_work.IsNull())
        return;
    // The canvas shares the working pictures; an edit detaches them.
    top->image.Adopt(m_work.image);
    top->mask.Adopt(m_work.mask);
    m_canvas->Invalidate();
}

void TYarnRepeatForm::SyncScroll()
{
    const QSignalBlocker block(m_hScroll);
    m_hScroll->setRange(0, m_canvas->MaxPosition().x());
    m_hScroll->setPageStep(std::max(1, m_canvas->View().VisibleWidth()));
    m_hScroll->setValue(m_canvas->PositionX());
    // Ruler zoom is zoom-in times scale over zoom-out: zoom 8, scale 2, zoom-out 1 give 16; a
    // position of 320 with scale 2 starts the ruler at 160.
    m_ruler->SetZoom(m_canvas->GetZoomIn() * m_scale / std::max(1, m_canvas->GetZoomOut()));
    m_ruler->SetStart(int(m_canvas->PositionX() / m_scale));
}

void TYarnRepeatForm::seZoomChange(int step)
{
    // Steps outside 1 to 4 are clamped; step 3 gives 1 << 2 = 4.
    m_canvas->SetZoom(1 << (std::clamp(step, 1, 4) - 1), 1);
    SyncScroll();
}

void TYarnRepeatForm::SetMode(Mode mode)
{
    m_mode = mode;
    // Any mode change drops a half-drawn window corner and a pending colour source; only Move and
    // Copy keep the carried block.
    m_corner.reset();
    m_source.reset();
    if (mode != Mode::Move && mode != Mode::Copy) {
        m_block = FancyBlock();
        m_unscaled = FancyBlock();
        // Unchecking is done with signals blocked so no handler runs for it.
        const QSignalBlocker block(m_cbProportion);
        m_cbProportion->setChecked(false);
    }
    m_canvas->ClearCanvas();
    m_canvas->Invalidate();
    EnableControls();
}

void TYarnRepeatForm::EnableControls()
{
    m_sbPen->setChecked(m_mode == Mode::Paint);
    m_sbWindow->setChecked(m_mode == Mode::Window);
    m_sbMove->setChecked(m_mode == Mode::Move);
    m_sbCopy->setChecked(m_mode == Mode::Copy);
    m_sbChangeColor->setChecked(m_mode == Mode::ChangeColor);
    const bool selected = !m_selection.isEmpty();
    const bool carrying = !m_block.IsNull();
    m_sbOff->setEnabled(selected);
    // Move and Copy stay enabled while active so a second press can leave them; mirroring, Nor and
    // Proportion need a carried block.
    m_sbMove->setEnabled(selected || m_mode == Mode::Move);
    m_sbCopy->setEnabled(selected || m_mode == Mode::Copy);
    for (QWidget *w : std::initializer_list<QWidget *> {m_sbLR, m_sbTB, m_sb180, m_sbNor, m_cbProportion})
        w->setEnabled(carrying);
}

bool TYarnRepeatForm::StartEdit()
{
    // Undo state is recorded for the work under the selection; on failure the out-of-memory
    // message is shown and callers leave the work unchanged.
    const bool kept = m_undo.StartEdit(m_work, QRegion(m_selection));
    if (!kept)
        ReportStatus(
            Status::NoMemory, ButtonOk, {}, [this](int n) { return m_context.MessageTexts().Get(n); },
            m_context.Msg());
    ShowUndoHint();
    return kept;
}

void TYarnRepeatForm::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint p)
{
    if (m_work.IsNull())
        return;
    const QRect layer(QPoint(0, 0), m_work.image.size());
    // A pick is the middle button, or the left button with Shift held.
    const bool pick = button == Qt::MiddleButton || (button == Qt::LeftButton && (modifiers & Qt::ShiftModifier));
    // Change-colour mode is handled first and takes both left and middle clicks, so a pick never
    // reaches it.
    if (m_mode == Mode::ChangeColor) {
        if (button == Qt::LeftButton || button == Qt::MiddleButton)
            ChangeColorClick(button, p);
        return;
    }
    // Picking applies only to dyed yarns; otherwise a middle click stops at the left-button check
    // and Shift-left acts as a plain left click.
    if (pick && m_dyed) {
        PickPen(p);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    switch (m_mode) {
    case Mode::Paint:
        if (!StartEdit())
            return;
        // Painting continues in MouseMove from m_last until MouseUp clears the flag.
        m_painting = true;
        m_last = p;
        StampBrush(m_work, p.x(), p.y(), PaintPen(), m_context.Rng());
        ShowWork();
        break;
    case Mode::Window:
        // The window takes two clicks: the first sets a corner and draws the band, the second
        // makes the selection, clipped to the layer, and returns to Paint.
        if (!m_corner) {
            m_corner = p;
            DrawRubberBand(QRect(p, p) & layer);
        } else {
            m_selection = QRect(*m_corner, p).normalized() & layer;
            m_corner.reset();
            m_canvas->Image()->SetRegion(QRegion(m_selection));
            SetMode(Mode::Paint);
        }
        break;
    case Mode::Move:
    case Mode::Copy:
        if (m_cbProportion->isChecked()) {
            // This click fixes the size; the next one places the block.
            m_cbProportion->setChecked(false);
            break;
        }
        PlaceBlock(p);
        break;
    case Mode::ChangeColor:
        break;
    }
    // Buttons are refreshed after each handled left click, since a selection or a carried block
    // may have changed.
    EnableControls();
}

void TYarnRepeatForm::MouseMove(Qt::MouseButtons buttons, QPoint p)
{
    if (m_work.IsNull())
        return;
    // The pointer is kept so DrawCarriedBlock can redraw the block in place after a mirror.
    m_mouse = p;
    switch (m_mode) {
    case Mode::Paint:
        if (m_painting && (buttons & Qt::LeftButton)) {
            BrushLine(m_work, m_last, p, PaintPen(), m_context.Rng());
            m_last = p;
            ShowWork();
        }
        break;
    case Mode::Window:
        if (m_corner)
            DrawRubberBand(QRect(*m_corner, p).normalized() & QRect(QPoint(0, 0), m_work.image.size()));
        break;
    case Mode::Move:
    case Mode::Copy:
        // While Proportion is checked the block is rescaled from the unscaled copy on each move,
        // so scaling does not build on earlier scalings; a failed scaling keeps the last block.
        if (m_cbProportion->isChecked() && !m_unscaled.IsNull()) {
            const QSize size = ProportionSize(m_selection.topLeft(), p, m_work.image.size());
            FancyBlock scaled = ScaledBlock(m_unscaled, size);
            if (!scaled.IsNull())
                m_block = std::move(scaled);
        }
        DrawCarriedBlock();
        break;
    case Mode::ChangeColor:
        break;
    }
}

void TYarnRepeatForm::MouseUp()
{
    // Any button release ends a paint stroke.
    m_painting = false;
}

void TYarnRepeatForm::DrawRubberBand(const QRect &rect)
{
    DrawDottedFrame(*m_canvas, rect);
}

void TYarnRepeatForm::DrawCarriedBlock()
{
    // With no block carried the canvas overlay is cleared instead.
    if (m_block.IsNull())
        m_canvas->ClearCanvas();
    else
        DrawFancyBlock(*m_canvas, m_block, RepeatBlockPlace(m_work.image.size(), m_block.image.size(), m_mouse));
}

void TYarnRepeatForm::PickPen(QPoint p)
{
    // The bounds check is needed because PixelOf reads the image without one.
    if (!m_work.image.rect().contains(p))
        return;
    // The patch around the picked pixel feeds the dyed pen, as in the yarn design window.
    m_pen.color = PixelOf(m_work.image, p);
    m_pen.patch = ColorPatch(m_work.image, p.x(), p.y());
    ShowPen();
}

void TYarnRepeatForm::ChangeColorClick(Qt::MouseButton button, QPoint p)
{
    if (!m_work.image.rect().contains(p))
        return;
    RGBQuad picked;
    if (button == Qt::MiddleButton) {
        // From the yarn beneath: the yarn colour the picked shade belongs to, black when none does.
        const RGBQuad under = PixelOf(m_picture, p);
        if (IsWhite(under))
            return;
        picked = MatchYarnColor(under, m_colors).value_or(RGBQuad::FromRGB(0, 0, 0));
    } else {
        picked = PixelOf(m_work.image, p);
    }
    // White is the empty background, so white picks are ignored for both the source and the
    // target.
    if (IsWhite(picked))
        return;
    // The first valid click only stores the source colour; the second replaces it within the
    // selection.
    if (!m_source) {
        m_source = picked;
        return;
    }
    const RGBQuad from = *m_source;
    // The source is cleared before StartEdit, so a failed edit also ends the pair of clicks.
    m_source.reset();
    if (!StartEdit())
        return;
    ReplaceColor(m_work, m_selection, from, picked);
    ShowWork();
}

void TYarnRepeatForm::LiftBlock(Mode mode)
{
    // Pressing the active mode's button, or having no selection, drops any carried block and
    // returns to Paint.
    if (m_mode == mode || m_selection.isEmpty()) {
        SetMode(Mode::Paint);
        return;
    }
    FancyBlock block = LiftFancyBlock(m_work, m_selection);
    if (block.IsNull()) {
        ReportStatus(
            Status::NoMemory, ButtonOk, {}, [this](int n) { return m_context.MessageTexts().Get(n); },
            m_context.Msg());
        SetMode(Mode::Paint);
        return;
    }
    // SetMode runs before the block is stored, because for Move and Copy it keeps the carried
    // block; controls are refreshed again once the block is set.
    SetMode(mode);
    m_unscaled = block;
    m_block = std::move(block);
    EnableControls();
}

void TYarnRepeatForm::PlaceBlock(QPoint p)
{
    if (m_block.IsNull() || !StartEdit())
        return;
    const QPoint at = RepeatBlockPlace(m_work.image.size(), m_block.image.size(), p);
    // The last argument is true only for Move; Copy stays in its mode so the same block can be
    // placed again.
    PlaceFancyBlock(m_work, m_block, at, m_mode == Mode::Move);
    ShowWork();
    if (m_mode == Mode::Move) {
        // Move ends with the placed block selected.
        m_selection = QRect(at, m_block.image.size());
        m_canvas->Image()->SetRegion(QRegion(m_selection));
        SetMode(Mode::Paint);
    }
}

void TYarnRepeatForm::MirrorBlock(bool leftRight, bool topBottom)
{
    if (m_block.IsNull())
        return;
    m_block = MirroredBlock(m_block, leftRight, topBottom);
    // Both copies are mirrored so a later proportional rescale keeps the mirroring.
    m_unscaled = MirroredBlock(m_unscaled, leftRight, topBottom);
    DrawCarriedBlock();
}

void TYarnRepeatForm::sbNorClick()
{
    if (m_block.IsNull() || m_selection.isEmpty())
        return;
    // Lifting the selection again gives back the block as it stands in the work, without mirroring
    // or scaling; a failed lift keeps the current block.
    FancyBlock block = LiftFancyBlock(m_work, m_selection);
    if (block.IsNull())
        return;
    m_unscaled = block;
    m_block = std::move(block);
    DrawCarriedBlock();
}

void TYarnRepeatForm::sbOffClick()
{
    m_selection = QRect();
    m_canvas->Image()->RemoveRegion();
    // SetMode also drops any carried block, since Paint does not keep it.
    SetMode(Mode::Paint);
}

void TYarnRepeatForm::sbUndoClick()
{
    QRegion selection(m_selection);
    if (m_undo.Undo(m_work, &selection)) {
        // Undo restores the work and the selection region, and the selection becomes that region's
        // bounding rectangle.
        m_selection = selection.boundingRect();
        if (m_selection.isEmpty())
            m_canvas->Image()->RemoveRegion();
        else
            m_canvas->Image()->SetRegion(QRegion(m_selection));
        ShowWork();
    }
    // Hints and buttons are refreshed even when nothing was undone.
    ShowUndoHint();
    EnableControls();
}

} // namespace wc
