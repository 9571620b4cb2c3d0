// The design chart window: construction, layout, texts, its place in the main window and the chart
// settings it owns.
#include "lapping/design.h"

#include "lapping/designviewform.h"
#include "lapping/editor.h"

#include "imaging/lmruler2d.h"
#include "lapping/chartdraw.h"
#include "shell/appcontext.h"
#include "shell/binaryio.h"
#include "shell/childwindows.h"
#include "shell/main_f.h"
#include "shell/uitext.h"
#include "simulation/simulation_f.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wc {

namespace {

// The 2D ruler's thickness in pixels; the ruler's minimum size is twice this on each axis.
constexpr int kRulerThick = 28;
// The side panel and frames the first placement leaves room for.
constexpr int kPlacementMargin = 211;

// Entries of the "Message" section.
constexpr int kWriteFailed = 69;
// Message numbers passed to ShowMessage when the chart section fails to read or write.
constexpr int kReadFailed = 71;

// Gives each check box an object name along with its caption.
QCheckBox *Box(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// The 60-pixel maximum is only a starting width; FitEntries raises it when the font needs more.
QLineEdit *Entry(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(60);
    return edit;
}

} // namespace

TDesignForm::TDesignForm(AppContext &context, TMain &main) : QWidget(nullptr), m_context(context), m_main(main)
{
    setObjectName(QStringLiteral("DesignForm"));
    m_texts = context.LoadTexts(QStringLiteral("Design"));
    // The cell size must be known before BuildChartArea, because the ruler's DPI is set from
    // m_cellWidth.
    m_cellWidth = m_cellHeight = ChartCellSize(Chart().zoom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto *top = new QHBoxLayout;
    top->addWidget(BuildCheckPanels());
    top->addWidget(BuildEntries());
    top->addStretch(1);
    layout->addLayout(top);
    layout->addWidget(BuildChartArea(), 1);
    BuildPopupMenu();
    BuildShortcuts();

    // The position label lives in the main window's status bar, takes stretch 1 and is parented to
    // the main window rather than to this form.
    m_status = new QLabel(&m_main);
    m_status->setObjectName(QStringLiteral("stChartPosition"));
    m_main.statusBar()->addWidget(m_status, 1);

    SetTexts();
    context.ApplyUiFont(this);
    // Runs after the UI font is applied, so the widths are measured with the final font.
    FitEntries();

    m_subWindow = AddChildWindow(m_main.MdiArea(), this, QStringLiteral("DesignWindow"));
    m_subWindow->resize(800, 600);

    ConnectMain();
    // Comes last because it needs the background combo and the check boxes, and it ends with a
    // full redraw.
    ApplyChartData();
}

TDesignForm::~TDesignForm() = default;

QWidget *TDesignForm::BuildCheckPanels()
{
    auto *panels = new QWidget(this);
    auto *row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    // Builds one group of kMaxBars boxes laid out in rows of four; box n lands at row (n-1)/4,
    // column (n-1)%4, so box 6 sits at row 1, column 1. Box n is stored at index n-1 of the given
    // array. A click passes the 1-based number n and the group's flags to CheckBoxClick.
    auto group = [this](QWidget *parent, const char *name, const QString &title,
                        std::array<QCheckBox *, kMaxBars> &boxes, const char *prefix, bool repeatGroup,
                        bool guideBarGroup) {
        // The guide-bar groups label their boxes as guide bars; the layer groups label them as
        // layers.
        const BarLabelMode mode = guideBarGroup ? BarLabelMode::GuideBar : BarLabelMode::Layer;
        auto *box = new QGroupBox(title, parent);
        box->setObjectName(QString::fromLatin1(name));
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setSpacing(1);
        for (int n = 1; n <= kMaxBars; ++n) {
            QCheckBox *check
                = Box(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n), m_context.BarLabel(n, mode), box);
            boxes[static_cast<size_t>(n - 1)] = check;
            grid->addWidget(check, (n - 1) / 4, (n - 1) % 4);
            connect(check, &QCheckBox::clicked, this, [this, n, repeatGroup, guideBarGroup](bool checked) {
                CheckBoxClick(n, repeatGroup, guideBarGroup, checked);
            });
        }
        return box;
    };
    // Both panel pairs are always built; the numbering mode decides which one is visible.
    m_layerPanel = new QWidget(panels);
    m_layerPanel->setObjectName(QStringLiteral("pnLayer"));
    auto *layers = new QHBoxLayout(m_layerPanel);
    layers->setContentsMargins(0, 0, 0, 0);
    layers->addWidget(group(m_layerPanel, "gbLayer", QStringLiteral("Layer"), m_cbLayer, "cbLayer", false, false));
    layers->addWidget(group(m_layerPanel, "gbRepeatLayer", QStringLiteral("Repeat"), m_cbRepeatLayer,
                            "cbRepeatLayer", true, false));
    m_guideBarPanel = new QWidget(panels);
    m_guideBarPanel->setObjectName(QStringLiteral("pnBar"));
    auto *bars = new QHBoxLayout(m_guideBarPanel);
    bars->setContentsMargins(0, 0, 0, 0);
    bars->addWidget(group(m_guideBarPanel, "gbBar", QStringLiteral("Layer"), m_cbBar, "cbBar", false, true));
    bars->addWidget(
        group(m_guideBarPanel, "gbRepeatBar", QStringLiteral("Repeat"), m_cbRepeatBar, "cbRepeatBar", true, true));
    row->addWidget(m_layerPanel);
    row->addWidget(m_guideBarPanel);
    // Bars numbered as guide bars: the layer panel is hidden.
    m_layerPanel->setVisible(!GuideBarNumbering());
    m_guideBarPanel->setVisible(GuideBarNumbering());
    return panels;
}

QWidget *TDesignForm::BuildEntries()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(4, 0, 4, 0);
    auto label = [box](const char *name, const QString &caption) {
        auto *l = new QLabel(caption, box);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_edY = Entry("edY", box);
    m_edXIn = Entry("edXIn", box);
    m_edXVia = Entry("edXVia", box);
    m_edShift = Entry("edShift", box);
    grid->addWidget(label("lbY", QStringLiteral("Y")), 0, 0);
    grid->addWidget(m_edY, 0, 1);
    grid->addWidget(label("lbXIn", QStringLiteral("X1")), 0, 2);
    grid->addWidget(m_edXIn, 0, 3);
    grid->addWidget(label("lbXVia", QStringLiteral("X2")), 0, 4);
    grid->addWidget(m_edXVia, 0, 5);
    grid->addWidget(label("lbShift", QStringLiteral("Shift")), 1, 0);
    grid->addWidget(m_edShift, 1, 1);
    // Y starts at 1 and the other boxes at 0.
    m_edY->setText(QStringLiteral("1"));
    m_edXIn->setText(QStringLiteral("0"));
    m_edXVia->setText(QStringLiteral("0"));
    m_edShift->setText(QStringLiteral("0"));
    // The validator accepts only digits, or an empty box, so no signs or separators can be typed;
    // the values are read when Return is pressed.
    for (QLineEdit *edit : {m_edY, m_edXIn, m_edXVia, m_edShift})
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    connect(m_edY, &QLineEdit::returnPressed, this, &TDesignForm::edYKeyPress);
    connect(m_edXIn, &QLineEdit::returnPressed, this, &TDesignForm::edXInKeyPress);
    connect(m_edXVia, &QLineEdit::returnPressed, this, &TDesignForm::edXViaKeyPress);
    connect(m_edShift, &QLineEdit::returnPressed, this, &TDesignForm::edShiftKeyPress);

    grid->addWidget(label("lbBackground", QStringLiteral("Background")), 1, 2);
    m_cbChartBGColor = new QComboBox(box);
    m_cbChartBGColor->setObjectName(QStringLiteral("cbChartBGColor"));
    m_cbChartBGColor->addItems({QStringLiteral("Black"), QStringLiteral("Gray"), QStringLiteral("White")});
    // activated fires only on a user's choice, so setCurrentIndex in ApplyChartData does not call
    // back into SetBackgroundIndex.
    connect(m_cbChartBGColor, &QComboBox::activated, this, [this](int index) { SetBackgroundIndex(index); });
    grid->addWidget(m_cbChartBGColor, 1, 3, 1, 3);

    m_sbEnlarge = new QToolButton(box);
    m_sbEnlarge->setObjectName(QStringLiteral("sbEnlarge"));
    m_sbEnlarge->setText(QStringLiteral("Enlarge"));
    // Shows or hides the design view.
    connect(m_sbEnlarge, &QToolButton::clicked, this, [this] {
        // Nothing happens when the design view window does not exist.
        if (TDesignView_F *view = m_context.Windows().designView)
            view->Toggle();
    });
    m_sbViewtext = new QToolButton(box);
    m_sbViewtext->setObjectName(QStringLiteral("sbViewtext"));
    m_sbViewtext->setText(QStringLiteral("View Text"));
    // Refreshes and shows the lapping editor.
    connect(m_sbViewtext, &QToolButton::clicked, this, [this] {
        // Nothing happens when the editor window does not exist.
        if (TEditorForm *editor = m_context.Windows().editor)
            editor->ShowEditor();
    });
    grid->addWidget(m_sbEnlarge, 0, 6);
    grid->addWidget(m_sbViewtext, 1, 6);
    return box;
}

QWidget *TDesignForm::BuildChartArea()
{
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_ruler = new TLmRuler2D(area);
    m_ruler->setObjectName(QStringLiteral("ChartRuler"));
    // With the unit set to inches and the DPI set to the cell width in pixels, one ruler unit
    // spans exactly one chart cell.
    m_ruler->SetCoordinateSystem(RulerCoordinateSystem::csBottomRight);
    m_ruler->SetUnit(RulerUnit::uInch);
    m_ruler->SetThick(kRulerThick);
    m_ruler->SetDegree(false);
    m_ruler->SetDPI(m_cellWidth);
    m_ruler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ruler->setMinimumSize(2 * kRulerThick, 2 * kRulerThick);
    m_ruler->installEventFilter(this);
    connect(m_ruler, &TLmRuler2D::mouseDown, this, &TDesignForm::ChartRulerMouseDown);

    // The canvas is a child of the ruler, not a grid cell; its callbacks route every mouse, wheel,
    // menu and resize event to this form.
    m_canvas = new ChartCanvas(m_ruler);
    m_canvas->setObjectName(QStringLiteral("ChartImage"));
    m_canvas->SetPicture(&m_work.Image());
    m_canvas->onPress = [this](QMouseEvent *e) { ChartMouseDown(e); };
    m_canvas->onMove = [this](QMouseEvent *e) { ChartMouseMove(e); };
    m_canvas->onRelease = [this](QMouseEvent *e) { ChartMouseUp(e); };
    m_canvas->onContextMenu = [this](QContextMenuEvent *e) { ShowPopup(e->globalPos()); };
    // A resized canvas redraws, so the visible part of the chart follows the new size.
    m_canvas->onResize = [this] { Redraw(); };
    m_canvas->onWheel = [this](QWheelEvent *e) { ChartWheel(e); };

    m_hScroll = new QScrollBar(Qt::Horizontal, area);
    m_hScroll->setObjectName(QStringLiteral("ChartHScrollBar"));
    m_vScroll = new QScrollBar(Qt::Vertical, area);
    m_vScroll->setObjectName(QStringLiteral("ChartVScrollBar"));
    for (QScrollBar *bar : {m_hScroll, m_vScroll}) {
        // Both scroll bars step 16 pixels, and any change of value redraws the chart.
        bar->setSingleStep(16);
        connect(bar, &QScrollBar::valueChanged, this, [this] { Redraw(); });
    }
    // The ruler fills the top-left cell, with the vertical bar to its right and the horizontal bar
    // below it.
    grid->addWidget(m_ruler, 0, 0);
    grid->addWidget(m_vScroll, 0, 1);
    grid->addWidget(m_hScroll, 1, 0);
    return area;
}

void TDesignForm::SetTexts()
{
    // An empty caption entry keeps the English title "Design".
    setWindowTitle(m_texts.Get(TextCaption).isEmpty() ? QStringLiteral("Design")
                                                      : UiText(m_texts.Get(TextCaption)));
    // The layer and guide-bar versions of each group take the same caption, so switching panels
    // needs no new texts.
    for (const char *name : {"gbLayer", "gbBar"})
        SetCaption(findChild<QGroupBox *>(QString::fromLatin1(name)), m_texts, TextLayerGroup);
    for (const char *name : {"gbRepeatLayer", "gbRepeatBar"})
        SetCaption(findChild<QGroupBox *>(QString::fromLatin1(name)), m_texts, TextRepeatGroup);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbY")), m_texts, TextY);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbXIn")), m_texts, TextX1);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbXVia")), m_texts, TextX2);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbShift")), m_texts, TextShift);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbBackground")), m_texts, TextBackground);
    SetCaption(m_sbEnlarge, m_texts, TextEnlarge);
    SetCaption(m_sbViewtext, m_texts, TextViewText);
    // Background index i takes text entry TextBlack+i (0→10, 1→11, 2→12); an empty entry keeps the
    // English item text.
    for (int i = 0; i < DesignChartData::BackgroundCount; ++i) {
        const QString text = m_texts.Get(TextBlack + i);
        if (!text.isEmpty())
            m_cbChartBGColor->setItemText(i, UiText(text));
    }
    // The popup actions already exist here, because the constructor calls BuildPopupMenu before
    // SetTexts.
    SetCaption(m_pmRepeat, m_texts, TextRepeat);
    SetCaption(m_pmInvert, m_texts, TextInvert);
    SetCaption(m_pmLeftShift, m_texts, TextLeftShift);
    SetCaption(m_pmUndo, m_texts, TextUndo);
    SetCaption(m_pmRedo, m_texts, TextRedo);
    SetCaption(m_pmCopy, m_texts, TextCopy);
    SetCaption(m_pmSave, m_texts, TextSave);
    SetCaption(m_pmZoom, m_texts, TextZoom);
}

void TDesignForm::FitEntries()
{
    // Every box shows the largest course number and needle positions whole.
    for (QLineEdit *edit : {m_edY, m_edXIn, m_edXVia, m_edShift}) {
        // The width fits six zeros plus the margins and 12 pixels of slack; for example, with
        // 7-pixel digits and 2-pixel margins on each side that is 42+4+12=58.
        const QMargins margins = edit->textMargins() + edit->contentsMargins();
        const int wanted = edit->fontMetrics().horizontalAdvance(QString(6, QLatin1Char('0'))) + margins.left()
            + margins.right() + 12;
        edit->setMinimumWidth(wanted);
        // The maximum is only raised, so it never falls below the new minimum.
        edit->setMaximumWidth(std::max(edit->maximumWidth(), wanted));
    }
}

void TDesignForm::ConnectMain()
{
    // The "Design" menu item and button show and hide the window.
    if (QAction *item = m_main.findChild<QAction *>(QStringLiteral("mDesign"))) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, &TDesignForm::ToggleWindow);
    }
    if (QToolButton *button = m_main.findChild<QToolButton *>(QStringLiteral("sbDesign"))) {
        button->setEnabled(true);
        connect(button, &QToolButton::clicked, this, &TDesignForm::ToggleWindow);
    }
    if (QMenu *window = m_main.findChild<QMenu *>(QStringLiteral("mWindow"))) {
        // The item's check mark is recomputed each time the Window menu opens, so it matches the
        // subwindow's state at that moment.
        connect(window, &QMenu::aboutToShow, this, [this] {
            if (QAction *item = m_main.findChild<QAction *>(QStringLiteral("mDesign")))
                item->setChecked(IsShownNormal(m_subWindow));
        });
    }
    // A replaced document brings its own chart settings, so they are applied again.
    connect(&m_main, &TMain::documentReplaced, this, [this] { ApplyChartData(); });
    // The window re-arranges itself when the main window changes size, unless it is minimised or maximised.
    connect(&m_main, &TMain::clientAreaResized, this, [this] {
        // m_placed shows that the first placement has happened; the zero timer waits until the MDI
        // area has its new size.
        if (m_placed && !m_subWindow->isMinimized() && !m_subWindow->isMaximized())
            QTimer::singleShot(0, this, &TDesignForm::PlaceFirstTime);
    });
    connect(&m_main, &TMain::barCountChanged, this, [this] {
        UpdateCheckBoxes();
        RefreshShift();
        Redraw();
    });
    // A new course count changes the height of the point paper, so the background is rebuilt.
    connect(&m_main, &TMain::courseCountChanged, this, [this] { Redraw(true); });
    connect(&m_main, &TMain::currentBarChanged, this, [this](int bar, int buttonNumber, BarLabelMode kind, bool) {
        SelectBarBoxes(bar, buttonNumber, kind);
    });
    connect(&m_main, &TMain::refreshRequested, this, [this] {
        UpdateCheckBoxes();
        Redraw();
    });
}

void TDesignForm::ToggleWindow()
{
    ToggleChildWindow(m_subWindow, ToggleAway::Minimise);
}

void TDesignForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show places the window; later shows keep the user's geometry.
    if (!m_placed) {
        m_placed = true;
        // Once the main window's layout has settled, so that the client area has its real size.
        QTimer::singleShot(0, this, &TDesignForm::PlaceFirstTime);
    }
}

void TDesignForm::PlaceFirstTime()
{
    // At the top of the client area, full height; left edge and width both (client width - 211) / 2.
    // Never narrower than its controls need.
    const QSize client = m_main.MdiArea()->viewport()->size();
    // For example, a client 1011 pixels wide gives (1011-211)/2 = 400 for both the left edge and
    // the width; the result is never less than 200.
    const int half = std::max(200, (client.width() - kPlacementMargin) / 2);
    // The smallest size the form's controls need, plus the subwindow's frame (the subwindow size
    // minus the form size).
    const QSize least = minimumSizeHint() + (m_subWindow->size() - size());
    const int width = std::max(half, least.width());
    // A window wider than the right half moves left so that the chart's right edge stays in view.
    const int left = std::max(0, std::min(half, client.width() - width));
    // The height is the full client height, but at least 200 and at least what the controls need.
    QRect place(left, 0, width, std::max({200, client.height(), least.height()}));
    // In a narrow client area the chart would cover the simulation window completely: it leaves part of
    // it in view.
    if (const TSimulationForm *simulation = m_context.Windows().simulation) {
        const QMdiSubWindow *other = simulation->SubWindow();
        // Only a different simulation subwindow that is shown normally and not maximised is kept
        // in view.
        if (other && other != m_subWindow && IsShownNormal(other) && !other->isMaximized())
            place = KeepOtherInView(place, other->geometry());
    }
    m_subWindow->setGeometry(place);
}

TexLayer &TDesignForm::Doc()
{
    return m_main.Document();
}

int32_t TDesignForm::CurrentBar() const
{
    return m_main.CurrentBar();
}

int32_t TDesignForm::Courses() const
{
    return m_main.Data().courses;
}

int32_t TDesignForm::MaxNeedles() const
{
    // No chart is wider than the widest threading repeat the system handles.
    return static_cast<int32_t>(std::clamp<int64_t>(m_main.ChartMaxNeedles(), 1, kMaxCompleteNeedles));
}

bool TDesignForm::GuideBarNumbering() const
{
    return m_main.BarSelectMode() == BarLabelMode::GuideBar;
}

const DesignChartData &TDesignForm::ChartData() const
{
    return m_main.Design().chart;
}

DesignChartData &TDesignForm::Chart()
{
    return m_main.Design().chart;
}

void TDesignForm::SetChartData(const DesignChartData &chart)
{
    Chart() = chart;
    ApplyChartData();
}

void TDesignForm::ApplyChartData()
{
    DesignChartData &chart = Chart();
    // Normalises the stored zoom and resets an out-of-range background index to 0, so the combo
    // and the cell size always get valid values.
    chart.zoom = ChartZoomOrDefault(chart.zoom);
    if (chart.backgroundIndex < 0 || chart.backgroundIndex >= DesignChartData::BackgroundCount)
        chart.backgroundIndex = 0;
    // The repeat boxes are kept only here; the bars take them.
    ApplyChartRepeatChecks(chart, Doc());
    m_cbChartBGColor->setCurrentIndex(chart.backgroundIndex);
    // The cell size is recomputed before Redraw(true) so that the rebuilt point paper uses the new
    // zoom.
    m_cellWidth = m_cellHeight = ChartCellSize(chart.zoom);
    UpdateCheckBoxes();
    UpdateZoomMarks();
    RefreshShift();
    Redraw(true);
}

bool TDesignForm::ReadSection(BinaryReader &in)
{
    // Reads into a copy of the current settings; the copy is applied whether or not reading
    // succeeded, and the error message comes after the redraw.
    DesignChartData chart = Chart();
    const bool ok = chart.Read(in);
    SetChartData(chart);
    if (!ok)
        m_context.ShowMessage(MessageKind::Error, kReadFailed);
    return ok;
}

bool TDesignForm::WriteSection(BinaryWriter &out)
{
    // Before writing, the repeat checks are taken from the document and the background from the
    // combo; a combo with no selection (-1) is stored as 0.
    SyncChartChecks(Doc(), Chart());
    Chart().backgroundIndex = std::max(0, m_cbChartBGColor->currentIndex());
    const bool ok = Chart().Write(out);
    if (!ok)
        m_context.ShowMessage(MessageKind::Error, kWriteFailed);
    return ok;
}

QImage TDesignForm::FullImage()
{
    ChartImageSettings settings;
    // Built from the settings and the document instead of from m_work, so the scroll position and
    // the visible area do not affect the printed picture.
    settings.zoom = Chart().zoom;
    settings.maxNeedles = MaxNeedles();
    settings.courses = Courses();
    settings.cellPicture = m_cellPicture;
    return ChartFullImage(Doc(), settings);
}

} // namespace wc
