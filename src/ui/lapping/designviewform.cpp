// The design view: the lapping chart in its own screen-sized window, with rulers, scroll bars, drag
// scrolling, three chart zooms, copy and save.
#include "lapping/designviewform.h"

#include "imaging/lmruler2d.h"
#include "imaging/picturebox.h"
#include "lapping/chartdraw.h"
#include "lapping/design.h"
#include "lapping/viewer.h"
#include "shell/appcontext.h"
#include "shell/childwindows.h"
#include "shell/main_f.h"
#include "shell/picturecommands.h"
#include "shell/uitext.h"
#include "shell/valuerange.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

#include <limits>

namespace wc {

namespace {

// Pixels moved by one scroll bar arrow step; the wheel moves three of these per notch.
constexpr int kScrollStep = 16;

int ToInt(int64_t value)
{
    // Saturates so a 64-bit offset fits a scroll bar or ruler value.
    return SaturateToInt32(value);
}

} // namespace

TDesignView_F::TDesignView_F(AppContext &context, TMain &main)
    : QWidget(&main, Qt::Dialog | Qt::WindowStaysOnTopHint), m_context(context), m_main(main)
{
    setObjectName(QStringLiteral("DesignView"));
    m_texts = context.LoadTexts(QStringLiteral("DesignViewer"));

    m_image = new TPictureBox(this);
    m_image->setObjectName(QStringLiteral("DesignViewImage"));
    // The picture box points at the buffer's image from the start; Render refills that same image
    // later.
    m_image->SetPicture(&m_buffer.Image());
    m_image->onPress = [this](QMouseEvent *e) { DragPress(e); };
    m_image->onMove = [this](QMouseEvent *e) { DragMove(e); };
    m_image->onRelease = [this](QMouseEvent *e) { DragRelease(e); };
    // A double click on the picture closes the window.
    m_image->onDoubleClick = [this](QMouseEvent *) { close(); };
    m_image->onContextMenu = [this](QContextMenuEvent *e) { ShowPopup(e->globalPos()); };
    m_image->onWheel = [this](QWheelEvent *e) {
        // Shift, or a wheel that turns only sideways, scrolls the horizontal bar.
        const bool sideways = e->modifiers().testFlag(Qt::ShiftModifier) || e->angleDelta().y() == 0;
        QScrollBar *bar = sideways ? m_scHori : m_vScroll;
        const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
        // One notch of 120 moves 3 steps of 16, i.e. 48 pixels, e.g. a delta of -240 adds 96;
        // integer division makes deltas under 120 move nothing.
        bar->setValue(bar->value() - delta / 120 * 3 * kScrollStep);
    };

    // The two strips lie over the bottom and the right of the picture.
    auto ruler = [this](const char *name) {
        auto *r = new TLmRuler2D(this);
        r->setObjectName(QString::fromLatin1(name));
        r->SetUnit(RulerUnit::uInch);
        // Strips count in inches from the bottom-right corner, matching the view's start at the
        // bottom right.
        r->SetCoordinateSystem(RulerCoordinateSystem::csBottomRight);
        r->SetThick(kDesignViewRulerThick);
        r->SetDegree(false);
        // Dragging over a strip scrolls as on the picture.
        connect(r, &TLmRuler2D::mouseDown, this, &TDesignView_F::DragPress);
        connect(r, &TLmRuler2D::mouseMove, this, &TDesignView_F::DragMove);
        connect(r, &TLmRuler2D::mouseUp, this, &TDesignView_F::DragRelease);
        return r;
    };
    m_rulerX = ruler("DesignViewRulerX");
    m_rulerY = ruler("DesignViewRulerY");

    m_scHori = new QScrollBar(Qt::Horizontal, this);
    m_scHori->setObjectName(QStringLiteral("scHori"));
    m_vScroll = new QScrollBar(Qt::Vertical, this);
    m_vScroll->setObjectName(QStringLiteral("ChartVScrollBar"));
    for (QScrollBar *bar : {m_scHori, m_vScroll}) {
        bar->setSingleStep(kScrollStep);
        connect(bar, &QScrollBar::valueChanged, this, &TDesignView_F::ScrollChanged);
    }
    m_focusEater = MakeFocusEater(this, m_scHori, m_vScroll);

    BuildPopupMenu();
    SetTexts();
    context.ApplyUiFont(this);
    // A placeholder layout of 20x20 cells with no needles or links, used until Load measures the
    // open design.
    m_layout = DesignViewLayoutFor(20, 20, 0, 0, AvailableScreenArea(&m_main).size());
    LayOut();
    ConnectMain();
}

TDesignView_F::~TDesignView_F() = default;

void TDesignView_F::BuildPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("pmDesignView"));
    m_pmdmZoom = m_popup->addMenu(QStringLiteral("Zoom"));
    m_pmdmZoom->setObjectName(QStringLiteral("pmdmZoom"));
    m_zoomGroup = new QActionGroup(this);
    // The chart may be at a zoom the view does not offer: then no item is checked.
    m_zoomGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const struct
    {
        int32_t tag;
        const char *caption;
    } zooms[] = {{1, "X 1/4"}, {2, "X 1/2"}, {4, "X 1"}};
    for (const auto &z : zooms) {
        QAction *action = m_pmdmZoom->addAction(QString::fromLatin1(z.caption));
        action->setObjectName(QStringLiteral("pmdmZoom%1").arg(z.tag));
        action->setCheckable(true);
        action->setData(z.tag);
        m_zoomGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, tag = z.tag] { ZoomCommand(tag); });
    }
    m_pmdmToClipBoard = m_popup->addAction(QStringLiteral("&Copy"));
    m_pmdmToClipBoard->setObjectName(QStringLiteral("pmdmToClipBoard"));
    connect(m_pmdmToClipBoard, &QAction::triggered, this, &TDesignView_F::CopyCommand);
    m_pmdmSave = m_popup->addAction(QStringLiteral("&Save"));
    m_pmdmSave->setObjectName(QStringLiteral("pmdmSave"));
    connect(m_pmdmSave, &QAction::triggered, this, &TDesignView_F::SaveCommand);
}

void TDesignView_F::SetTexts()
{
    setWindowTitle(m_texts.Get(TextCaption).isEmpty() ? QStringLiteral("Design View")
                                                      : UiText(m_texts.Get(TextCaption)));
    SetCaption(m_pmdmToClipBoard, m_texts, TextCopy);
    SetCaption(m_pmdmSave, m_texts, TextSave);
    SetCaption(m_pmdmZoom, m_texts, TextZoom);
}

void TDesignView_F::ConnectMain()
{
    // The view keeps no document: it draws the open one, and follows edits as the chart does.
    connect(&m_main, &TMain::refreshRequested, this, [this] {
        // Hidden views skip rendering; Toggle reloads the picture when the view is shown again.
        if (isVisible())
            Render();
    });
    // A new design, other bars or another course count change the extent: the view is sized anew.
    connect(&m_main, &TMain::documentReplaced, this, &TDesignView_F::Reload);
    connect(&m_main, &TMain::courseCountChanged, this, &TDesignView_F::Reload);
    connect(&m_main, &TMain::barCountChanged, this, &TDesignView_F::Reload);
}

void TDesignView_F::Reload()
{
    // Only a shown view that has loaded once is rebuilt; it reuses its own one-cell paper and
    // current cell sizes so only the document's extent is measured again.
    if (!isVisible() || !m_loaded)
        return;
    TLumoraBitmap background;
    background.Adopt(m_background.Image());
    // Load takes the cell height before the cell width.
    Load(background, m_layout.cellHeight, m_layout.cellWidth);
}

void TDesignView_F::LayOut()
{
    const int viewW = m_layout.viewWidth;
    const int viewH = m_layout.viewHeight;
    // The window size is fixed to the layout's client size.
    setFixedSize(m_layout.client);
    m_image->setGeometry(QRect(QPoint(0, 0), m_layout.PictureSize()));
    // The rulers lie over the last rows and columns of the view, while the scroll bars sit outside
    // it at the bottom and right; raising the rulers keeps them above the picture.
    m_rulerX->setGeometry(0, viewH - kDesignViewRulerThick, viewW, kDesignViewRulerThick);
    m_rulerY->setGeometry(viewW - kDesignViewRulerThick, 0, kDesignViewRulerThick, viewH);
    m_scHori->setGeometry(0, viewH, viewW, kDesignViewScrollBar);
    m_vScroll->setGeometry(viewW, 0, kDesignViewScrollBar, viewH);
    m_rulerX->raise();
    m_rulerY->raise();
}

void TDesignView_F::Toggle()
{
    // A visible, non-minimized view is hidden; a minimized one is reloaded and shown normally
    // instead.
    if (isVisible() && !isMinimized()) {
        hide();
        return;
    }
    TDesignForm *chart = m_context.Windows().design;
    // The view takes its paper and cell sizes from the chart window; without that window it stays
    // hidden.
    if (!chart)
        return;
    CheckZoomItem(chart->Zoom());
    Load(chart->Background(), chart->CellHeight(), chart->CellWidth());
    PlaceOnScreen(this, &m_main);
    showNormal();
    raise();
    activateWindow();
    m_focusEater->setFocus();
}

void TDesignView_F::ZoomCommand(int32_t zoom)
{
    TDesignForm *chart = m_context.Windows().design;
    if (!chart || !DesignChartData::IsValidZoom(zoom))
        return;
    // The chart's zoom is set for the view and then restored, so the chart rebuilds its paper
    // twice.
    const int32_t previous = chart->Zoom();
    chart->SetZoom(zoom);
    hide();
    // Hiding first makes Toggle load and show rather than hide.
    Toggle();
    chart->SetZoom(previous);
}

void TDesignView_F::CheckZoomItem(int32_t zoom)
{
    for (QAction *action : m_zoomGroup->actions())
        action->setChecked(action->data().toInt() == zoom);
}

bool TDesignView_F::Load(const TLumoraBitmap &background, int32_t cellHeight, int32_t cellWidth)
{
    // Only 24-bit paper and cells of at least 1x1 pixel are accepted; on failure the view keeps
    // its previous state.
    if (background.BitsPerPixel() != 24 || cellWidth < 1 || cellHeight < 1)
        return false;
    // The point paper repeats every cell from its bottom-right corner: one cell of it is all the view
    // needs, however wide the chart's paper is.
    const QImage &paper = background.Image();
    // The cell is copied from the paper's bottom-right corner, e.g. 1000x800 paper with 16-pixel
    // cells gives the 16x16 block at (984, 784).
    const int w = std::min(cellWidth, paper.width());
    const int h = std::min(cellHeight, paper.height());
    TLumoraBitmap cell;
    if (!cell.Adopt(paper.copy(paper.width() - w, paper.height() - h, w, h)))
        return false;
    m_background.Adopt(cell.Image());

    TexLayer &doc = m_main.Document();
    // The layout is measured from the open document's needle and link counts and fitted to the
    // screen area left by the main window.
    m_layout = DesignViewLayoutFor(cellWidth, cellHeight, DesignViewNeedles(doc), doc.FirstBarLinkCount(),
                                   AvailableScreenArea(&m_main).size());
    m_loaded = true;
    LayOut();
    m_rulerX->SetDPI(cellWidth);
    m_rulerY->SetDPI(cellHeight);
    {
        // Signals are blocked while ranges and values change, so the view renders once, in
        // ScrollChanged below, instead of on every change.
        const QSignalBlocker h(m_scHori), v(m_vScroll);
        m_scHori->setRange(0, m_layout.hMax);
        m_vScroll->setRange(0, m_layout.vMax);
        m_scHori->setPageStep(std::max(1, m_layout.PictureSize().width()));
        m_vScroll->setPageStep(std::max(1, m_layout.PictureSize().height()));
        // The view starts at the bottom right, as the chart does.
        m_scHori->setValue(m_layout.hMax);
        m_vScroll->setValue(m_layout.vMax);
        m_scHori->setEnabled(m_layout.hEnabled);
        m_vScroll->setEnabled(m_layout.vEnabled);
    }
    ScrollChanged();
    return true;
}

void TDesignView_F::ScrollChanged()
{
    // Rulers follow the scroll position before the picture is redrawn.
    m_rulerX->SetStartX(ToInt(DesignViewRulerStartX(m_layout, m_scHori->value())));
    m_rulerY->SetStartY(ToInt(DesignViewRulerStartY(m_layout, m_vScroll->value())));
    Render();
}

void TDesignView_F::Render()
{
    if (!m_loaded)
        return;
    const QSize size = m_layout.PictureSize();
    // The view depends on the current scroll values, so Render can be called alone after document
    // edits.
    m_view = DesignViewAt(m_layout, m_scHori->value(), m_vScroll->value());
    if (!m_buffer.Prepare(size.width(), size.height())) {
        m_buffer.FreeImage();
    } else {
        // Unlike the chart window, the view draws paper and bars with no cursor.
        FillChartBackground(m_buffer.Image(), m_background.Image(), m_view);
        DrawBars(m_main.Document(), m_buffer, m_view);
    }
    m_image->SetPicture(&m_buffer.Image());
    m_image->update();
}

void TDesignView_F::DragPress(QMouseEvent *event)
{
    // The cursor is saved for any button, so a release always has one to restore.
    m_savedCursor = cursor();
    if (event->button() != Qt::LeftButton)
        return;
    setCursor(Qt::SizeAllCursor);
    // The move cursor shows even when nothing can scroll, but a drag starts only when at least one
    // direction is enabled.
    if (!m_layout.hEnabled && !m_layout.vEnabled)
        return;
    m_dragging = true;
    m_dragStart = event->globalPosition().toPoint();
    m_dragH = m_scHori->value();
    m_dragV = m_vScroll->value();
}

void TDesignView_F::DragMove(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // The picture follows the pointer pixel for pixel.
    const QPoint moved = m_dragStart - event->globalPosition().toPoint();
    if (m_layout.hEnabled)
        m_scHori->setValue(ToInt(int64_t(m_dragH) + moved.x()));
    if (m_layout.vEnabled)
        m_vScroll->setValue(ToInt(int64_t(m_dragV) + moved.y()));
}

void TDesignView_F::DragRelease(QMouseEvent *)
{
    // The drag ends and the saved cursor comes back on any button's release.
    m_dragging = false;
    setCursor(m_savedCursor);
}

void TDesignView_F::ShowPopup(const QPoint &globalPos)
{
    m_popup->exec(globalPos);
}

void TDesignView_F::CopyCommand()
{
    CopyPictureToClipboard(Picture());
}

void TDesignView_F::SaveCommand()
{
    SavePictureCommand(m_context, Picture(), [this](bool *jpeg) { return AskSavePath(jpeg); });
}

bool TDesignView_F::SavePicture(const QString &path, bool jpeg) const
{
    return SavePictureFile(Picture(), path, jpeg);
}

QString TDesignView_F::AskSavePath(bool *jpeg)
{
    // The dialog title is the Save item's caption without '&'; the filter comes from the view's
    // own texts.
    return AskPictureSavePath(this, m_pmdmSave->text().remove(QLatin1Char('&')),
                              PictureFilterText(m_texts, TextSaveFilter), m_context.DataFolder(), jpeg);
}

} // namespace wc
