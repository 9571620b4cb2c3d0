// The capture window: construction, layout, texts, its place in the main window, its settings in
// Main.ini and the two modes.
#include "simulation/capture.h"

#include "imaging/picturebox.h"
#include "shell/appcontext.h"
#include "shell/inifile.h"
#include "shell/main_f.h"
#include "shell/uitext.h"
#include "simulation/simulation_f.h"
#include "simulation/simulationview.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wc {

namespace {
// Entry of the "Message" section shown by EditTuning when the tuning is not positive.
constexpr int kCaptureCheckEntry = 27; // "Message": please check your entry
} // namespace

namespace {

// The side panel and frames the placement leaves room for.
constexpr int kPlacementMargin = 211;
constexpr int kPanelWidth = 170;
// Largest dot radius that edSizeKeyPress accepts; the smallest is 1.
constexpr int kMaxDotRadius = 50;

// Tool buttons stretch across the panel's column and keep a fixed height.
QToolButton *Button(const char *name, const QString &caption, QWidget *parent, bool checkable = false)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setCheckable(checkable);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QLabel *Label(const char *name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Digits-only edit. The validator also allows an empty text, so each reader of the box checks the
// value itself.
QLineEdit *WholeNumberBox(const char *name, const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(60);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

// Main.ini in the data folder holds the capture calibration and whether the window was shown.
QString MainIni(const AppContext &context)
{
    return context.DataFile(QStringLiteral("Main.ini"));
}

} // namespace

// Order matters here. The calibration is read before the panels are built because the
// magnification box is filled from it, and the texts are applied only after every control they
// name exists.
TCaptureForm::TCaptureForm(AppContext &context, TMain &main) : QWidget(nullptr), m_context(context), m_main(main)
{
    setObjectName(QStringLiteral("CaptureForm"));
    m_texts = context.LoadTexts(QStringLiteral("Capture"));
    m_calibration = ReadCaptureCalibration(IniFile(MainIni(context)));
    // Measurements start in the calibrated micrometres per dot.
    m_measures.SetScale(m_calibration.umPerDot);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(BuildToolPanel());
    // Stretch factor 1: the scroll box takes all the width left beside the fixed-width side panel.
    layout->addWidget(BuildScrollBox(), 1);
    BuildPopupMenu();

    m_grabTimer = new QTimer(this);
    // Single-shot, so each start gives one deadline for one grab.
    m_grabTimer->setSingleShot(true);
    // A camera that never answers the grab: the last frame of the live video is taken instead.
    connect(m_grabTimer, &QTimer::timeout, this, [this] { GrabFinished(LastLiveFrame()); });
    ConnectCameraLists();

    SetTexts();
    context.ApplyUiFont(this);

    ConnectMain();
    // The form was created without a parent, and the MDI area now wraps it in a sub-window of the
    // main window.
    m_subWindow = m_main.MdiArea()->addSubWindow(this);
    m_subWindow->setObjectName(QStringLiteral("CaptureWindow"));
    m_subWindow->setWindowTitle(windowTitle());
    // Not deleted on close, because eventFilter turns a close into a hide and the form lives on.
    m_subWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    m_subWindow->installEventFilter(this);
    m_subWindow->resize(500, 350);
    // Measure is the starting mode, so only its panel shows.
    ShowModeControls();
    UpdatePopupItems();
}

TCaptureForm::~TCaptureForm()
{
    // The camera is stopped first. The calibration chosen in this session (magnification and
    // tuning) is then written back to Main.ini.
    StopCamera();
    IniFile ini(MainIni(m_context));
    WriteCaptureCalibration(ini, m_calibration);
    ini.Save();
}

QWidget *TCaptureForm::BuildToolPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnTools"));
    panel->setFixedWidth(kPanelWidth);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    m_sbCapture = Button("sbCapture", QStringLiteral("Capture Image"), panel, true);
    // Pressed down, the checkable button starts live video. Released, it grabs a frame and ends
    // live video.
    connect(m_sbCapture, &QToolButton::clicked, this, [this](bool down) {
        if (down)
            StartLive();
        else
            GrabAndEndLive();
    });
    column->addWidget(m_sbCapture);
    auto *camera = new QGridLayout;
    camera->addWidget(Label("lbCamera", QStringLiteral("Camera"), panel), 0, 0);
    m_cbCamera = new QComboBox(panel);
    m_cbCamera->setObjectName(QStringLiteral("cbCamera"));
    camera->addWidget(m_cbCamera, 0, 1);
    camera->addWidget(Label("lbCameraFormat", QStringLiteral("Format"), panel), 1, 0);
    m_cbCameraFormat = new QComboBox(panel);
    m_cbCameraFormat->setObjectName(QStringLiteral("cbCameraFormat"));
    camera->addWidget(m_cbCameraFormat, 1, 1);
    column->addLayout(camera);
    // Shown while the system has no camera: everything but live video works on a loaded picture.
    m_lbNoCamera = Label("lbNoCamera", QString(), panel);
    m_lbNoCamera->setWordWrap(true);
    m_lbNoCamera->hide();
    column->addWidget(m_lbNoCamera);

    auto *modes = new QHBoxLayout;
    m_sbMeasure = Button("sbMeasure", QStringLiteral("Measure"), panel, true);
    m_sbGrid = Button("sbGrid", QStringLiteral("Grid"), panel, true);
    // Measure starts checked. autoExclusive keeps exactly one of the two mode buttons checked
    // among the panel's exclusive buttons.
    m_sbMeasure->setChecked(true);
    m_sbMeasure->setAutoExclusive(true);
    m_sbGrid->setAutoExclusive(true);
    // Connected to clicked rather than toggled, so setChecked in SetMode does not call SetMode
    // again.
    connect(m_sbMeasure, &QToolButton::clicked, this, [this] { SetMode(Mode::Measure); });
    connect(m_sbGrid, &QToolButton::clicked, this, [this] { SetMode(Mode::Grid); });
    modes->addWidget(m_sbMeasure);
    modes->addWidget(m_sbGrid);
    column->addLayout(modes);
    column->addWidget(BuildMeasurePanel(panel));
    column->addWidget(BuildGridPanel(panel));
    column->addStretch(1);
    return panel;
}

QWidget *TCaptureForm::BuildMeasurePanel(QWidget *parent)
{
    m_pnMeasure = new QWidget(parent);
    m_pnMeasure->setObjectName(QStringLiteral("pnMeasure"));
    auto *grid = new QGridLayout(m_pnMeasure);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Label("lbObjectType", QStringLiteral("Object"), m_pnMeasure), 0, 0);
    m_comboObjectType = new QComboBox(m_pnMeasure);
    m_comboObjectType->setObjectName(QStringLiteral("comboObjectType"));
    // The order of these items must match kMeasureTypes and the language entries from TextPoint,
    // because the combo index selects both.
    for (const char *item : {"POINT", "LINE", "TRIANGLE", "POLYGON", "CIRCLE"})
        m_comboObjectType->addItem(QString::fromLatin1(item));
    connect(m_comboObjectType, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Guards against index -1, which the box reports when it is cleared, and any index beyond
        // the types.
        if (index >= 0 && index < static_cast<int>(kMeasureTypes.size()))
            m_measures.SetType(kMeasureTypes[static_cast<size_t>(index)]);
    });
    grid->addWidget(m_comboObjectType, 0, 1);

    // "X" and the magnification: clicking "X" changes the calibration constant.
    m_lbX = Button("lbX", QStringLiteral("X"), m_pnMeasure);
    m_lbX->setAutoRaise(true);
    m_lbX->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_lbX, &QToolButton::clicked, this, &TCaptureForm::EditTuning);
    grid->addWidget(m_lbX, 1, 0);
    m_comboMagnification = new QComboBox(m_pnMeasure);
    m_comboMagnification->setObjectName(QStringLiteral("comboMagnification"));
    m_comboMagnification->setEditable(true);
    // NoInsert: a typed magnification is applied but never added to the list.
    m_comboMagnification->setInsertPolicy(QComboBox::NoInsert);
    for (int32_t m : kCaptureMagnifications)
        m_comboMagnification->addItem(QString::number(m));
    m_comboMagnification->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_comboMagnification));
    // The box starts with the magnification read from Main.ini, even when that value is not in the
    // list.
    m_comboMagnification->setCurrentText(QString::number(m_calibration.magnification));
    // textActivated fires when an item is chosen or Enter is pressed in the edit.
    connect(m_comboMagnification, &QComboBox::textActivated, this, &TCaptureForm::SetMagnificationText);
    grid->addWidget(m_comboMagnification, 1, 1);

    m_sbUndo = Button("sbUndo", QStringLiteral("Undo"), m_pnMeasure);
    connect(m_sbUndo, &QToolButton::clicked, this, &TCaptureForm::UndoCommand);
    grid->addWidget(m_sbUndo, 2, 0, 1, 2);
    m_lbInfo = Label("lbInfo", QString(), m_pnMeasure);
    m_lbInfo->setWordWrap(true);
    m_lbInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(m_lbInfo, 3, 0, 1, 2);
    return m_pnMeasure;
}

QWidget *TCaptureForm::BuildGridPanel(QWidget *parent)
{
    m_pnGrid = new QWidget(parent);
    m_pnGrid->setObjectName(QStringLiteral("pnGrid"));
    auto *grid = new QGridLayout(m_pnGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    m_edWale = WholeNumberBox("edWale", QStringLiteral("10"), m_pnGrid);
    m_edCourse = WholeNumberBox("edCourse", QStringLiteral("10"), m_pnGrid);
    m_edSize = WholeNumberBox("edSize", QStringLiteral("5"), m_pnGrid);
    connect(m_edWale, &QLineEdit::returnPressed, this, [this] { BuildGrid(false); });
    connect(m_edCourse, &QLineEdit::returnPressed, this, [this] { BuildGrid(false); });
    // Enter in the size box checks and applies the dot radius, while Enter in the wale or course
    // box rebuilds the grid without reset.
    connect(m_edSize, &QLineEdit::returnPressed, this, &TCaptureForm::edSizeKeyPress);
    grid->addWidget(Label("lbWale", QStringLiteral("W"), m_pnGrid), 0, 0);
    grid->addWidget(m_edWale, 0, 1);
    grid->addWidget(Label("lbCourse", QStringLiteral("C"), m_pnGrid), 1, 0);
    grid->addWidget(m_edCourse, 1, 1);
    m_sbSet = Button("sbSet", QStringLiteral("Reset"), m_pnGrid);
    // Only this button builds the grid with reset set to true.
    connect(m_sbSet, &QToolButton::clicked, this, [this] { BuildGrid(true); });
    grid->addWidget(m_sbSet, 2, 0, 1, 2);
    m_sbGridMove = Button("sbGridMove", QStringLiteral("Move"), m_pnGrid, true);
    m_sbPath = Button("sbPath", QStringLiteral("Path"), m_pnGrid, true);
    m_sbGridMove->setAutoExclusive(true);
    m_sbPath->setAutoExclusive(true);
    // Move is the starting grid tool, matching m_gridTool's use in SetGridTool.
    m_sbGridMove->setChecked(true);
    connect(m_sbGridMove, &QToolButton::clicked, this, [this] { SetGridTool(GridTool::Move); });
    connect(m_sbPath, &QToolButton::clicked, this, [this] { SetGridTool(GridTool::Path); });
    grid->addWidget(m_sbGridMove, 3, 0);
    grid->addWidget(m_sbPath, 3, 1);
    grid->addWidget(Label("lbSize", QStringLiteral("Size"), m_pnGrid), 4, 0);
    grid->addWidget(m_edSize, 4, 1);
    grid->addWidget(Label("lbGridColor", QStringLiteral("Colour"), m_pnGrid), 5, 0);
    m_spGridColor = new TColourSwatch(m_pnGrid);
    m_spGridColor->setObjectName(QStringLiteral("spGridColor"));
    m_spGridColor->SetColour(m_gridColour);
    // The swatch reports the click's global position, where AskColour is then opened.
    m_spGridColor->onClick = [this](QPoint at) { GridColorClick(at); };
    grid->addWidget(m_spGridColor, 5, 1);
    return m_pnGrid;
}

QWidget *TCaptureForm::BuildScrollBox()
{
    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(QStringLiteral("ImageScrollBox"));
    // Not resizable: the picture view keeps the picture's size, and the scroll bars cover whatever
    // does not fit.
    m_scrollBox->setWidgetResizable(false);
    m_imageView = new TPictureBox(m_scrollBox);
    m_imageView->setObjectName(QStringLiteral("Image"));
    m_imageView->SetSizeToPicture(true);
    m_imageView->SetPicture(&m_image);
    m_imageView->onPress = [this](QMouseEvent *e) { ImagePress(e); };
    m_imageView->onMove = [this](QMouseEvent *e) { ImageMove(e); };
    m_imageView->onRelease = [this](QMouseEvent *e) { ImageRelease(e); };
    // A right-click on the picture or on the empty part of the scroll area opens the same popup at
    // the global cursor position.
    m_imageView->onContextMenu = [this](QContextMenuEvent *e) { ShowPopup(e->globalPos()); };
    m_scrollBox->setWidget(m_imageView);
    m_scrollBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_scrollBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { ShowPopup(m_scrollBox->mapToGlobal(at)); });
    return m_scrollBox;
}

void TCaptureForm::BuildPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("pmCapture"));
    // Adds one named action with a Latin-1 caption and connects its trigger to the given callable.
    auto item = [this](const char *name, const char *caption, auto slot) {
        QAction *action = m_popup->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_pmWholeViewer = item("pmWholeViewer", "Whole &Viewer", [this] { WholeViewerCommand(); });
    m_pmLoadImage = item("pmLoadImage", "Load Image", [this] { LoadCommand(); });
    m_pmSaveImage = item("pmSaveImage", "Save Image", [this] { SaveCommand(); });
    m_pmCopy = item("pmCopy", "Copy", [this] { CopyCommand(); });
    m_pmCopy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    // The picture is always shown at its own size.
    m_pmZoom = m_popup->addMenu(QStringLiteral("Zoom"));
    m_pmZoom->setObjectName(QStringLiteral("pmZoom"));
    // Disabled because the picture is always shown at its own size.
    m_pmZoom->setEnabled(false);
    // Items are enabled or disabled from the current state each time just before the menu opens.
    connect(m_popup, &QMenu::aboutToShow, this, &TCaptureForm::UpdatePopupItems);

    auto *copy = new QShortcut(QKeySequence(QStringLiteral("Ctrl+C")), this);
    // Active while the focus is anywhere in this form. A line edit with a selection copies its own
    // text; otherwise the picture is copied.
    copy->setContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QShortcut::activated, this, [this] {
        if (auto *edit = qobject_cast<QLineEdit *>(focusWidget()); edit && edit->hasSelectedText())
            edit->copy();
        else
            CopyCommand();
    });
}

QString TCaptureForm::Text(int n, const char *fallback) const
{
    const QString text = m_texts.Get(n);
    // Fallbacks here are read as Latin-1, unlike TextOr, which reads them as UTF-8.
    return text.isEmpty() ? QString::fromLatin1(fallback) : UiText(text);
}

void TCaptureForm::SetTexts()
{
    setWindowTitle(Text(TextCaption, "Capture"));
    // Each button takes its caption and its hint from the same entry.
    const struct
    {
        QToolButton *button;
        int text;
    } buttons[] = {
        {m_sbCapture, TextCapture}, {m_sbMeasure, TextMeasure}, {m_sbGrid, TextGrid}, {m_sbGridMove, TextGridMove},
        {m_sbPath, TextPath},       {m_sbUndo, TextUndo},       {m_sbSet, TextSet}};
    for (const auto &b : buttons) {
        SetCaption(b.button, m_texts, b.text);
        SetHint(b.button, m_texts, b.text);
    }
    const struct
    {
        const char *name;
        int text;
    } labels[] = {{"lbObjectType", TextObjectType}, {"lbWale", TextWale},
                  {"lbCourse", TextCourse},         {"lbSize", TextSize},
                  {"lbGridColor", TextGridColor},   {"lbCamera", TextCamera},
                  {"lbCameraFormat", TextFormat}};
    for (const auto &l : labels)
        SetCaption(findChild<QLabel *>(QString::fromLatin1(l.name)), m_texts, l.text);
    // Unlike the other labels, this one always gets a text: the fallback when the entry is empty.
    m_lbNoCamera->setText(Text(TextNoCamera, "No camera was found. Load a picture from a file to measure it."));
    SetHint(m_comboMagnification, m_texts, TextMagnification);
    SetHint(m_lbX, m_texts, TextTuningHint);
    // Object type items use consecutive entries from TextPoint in combo order. An empty entry
    // leaves the item's built-in name.
    for (int i = 0; i < m_comboObjectType->count(); ++i) {
        const QString text = m_texts.Get(TextPoint + i);
        if (!text.isEmpty())
            m_comboObjectType->setItemText(i, UiText(text));
    }
    SetCaption(m_pmWholeViewer, m_texts, TextWholeViewer);
    SetCaption(m_pmLoadImage, m_texts, TextLoadImage);
    SetCaption(m_pmSaveImage, m_texts, TextSaveImage);
    SetCaption(m_pmCopy, m_texts, TextCopy);
    SetCaption(m_pmZoom, m_texts, TextZoom);
}

void TCaptureForm::ConnectMain()
{
    // "Capture" in the Window menu and "Capture Image" in the side panel show and put away the window.
    if (QAction *item = m_main.findChild<QAction *>(QStringLiteral("mCapture"))) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, &TCaptureForm::ToggleWindow);
    }
    // The side panel's button has the name of this window's own capture button: it is looked up there.
    if (QWidget *panel = m_main.findChild<QWidget *>(QStringLiteral("pnSide"))) {
        if (QToolButton *button = panel->findChild<QToolButton *>(QStringLiteral("sbCapture"))) {
            button->setEnabled(true);
            connect(button, &QToolButton::clicked, this, &TCaptureForm::ToggleWindow);
        }
    }
    if (QMenu *window = m_main.findChild<QMenu *>(QStringLiteral("mWindow"))) {
        // The check mark is refreshed each time the menu opens. It is set only while the
        // sub-window is neither hidden nor minimised.
        connect(window, &QMenu::aboutToShow, this, [this] {
            if (QAction *item = m_main.findChild<QAction *>(QStringLiteral("mCapture")))
                item->setChecked(!m_subWindow->isHidden() && !m_subWindow->isMinimized());
        });
    }
    connect(&m_main, &TMain::clientAreaResized, this, [this] {
        // Before the first showing the window is not arranged, because showEvent places it then.
        if (m_placed)
            Arrange();
    });
    // The traced path shows the current bar of the open design.
    connect(&m_main, &TMain::refreshRequested, this, &TCaptureForm::Redraw);
    connect(&m_main, &TMain::documentReplaced, this, &TCaptureForm::Redraw);
    connect(&m_main, &TMain::currentBarChanged, this, [this] { Redraw(); });
}

void TCaptureForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing places the window. m_placed is set before the deferred work, so later
    // showings skip it.
    if (m_placed)
        return;
    m_placed = true;
    // Once the main window's layout has settled: the window takes its place, minimised when it was
    // closed the last time.
    QTimer::singleShot(0, this, [this] {
        Arrange();
        if (!ReadCaptureVisible(IniFile(MainIni(m_context))))
            m_subWindow->showMinimized();
        // Cameras are listed only after placement, inside the same deferred call.
        RefreshCameras();
    });
}

bool TCaptureForm::eventFilter(QObject *watched, QEvent *event)
{
    // Closing the window only hides it; Main.ini remembers that it is closed, and the simulation window
    // takes the whole height.
    if (watched == m_subWindow && event->type() == QEvent::Close) {
        // The close is ignored and the event consumed, so the sub-window is only hidden and never
        // closed.
        event->ignore();
        m_subWindow->hide();
        WriteVisible();
        // The simulation window is re-arranged so it can take the height this window leaves free.
        if (TSimulationForm *simulation = m_context.Windows().simulation)
            simulation->Arrange();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TCaptureForm::WriteVisible()
{
    const bool shown = !m_subWindow->isHidden() && !m_subWindow->isMinimized();
    WriteProfileString(MainIni(m_context), QString::fromLatin1(kCaptureSection),
                       QString::fromLatin1(kCaptureVisibleKey), shown ? QStringLiteral("1") : QStringLiteral("0"));
}

void TCaptureForm::ToggleWindow()
{
    QMdiArea *area = m_main.MdiArea();
    // Starts as "shown and not minimised" and is cleared when any shown sub-window above it
    // overlaps it. Example: a simulation window stacked above and covering part of this one brings
    // this one to the front; with nothing overlapping, it is minimised.
    bool onTop = !m_subWindow->isHidden() && !m_subWindow->isMinimized();
    if (onTop) {
        // Covered by another shown window: it comes to the front instead of going away.
        const QList<QMdiSubWindow *> order = area->subWindowList(QMdiArea::StackingOrder);
        // StackingOrder lists the windows from bottom to top, so the entries after this one's
        // index lie above it.
        for (qsizetype i = order.indexOf(m_subWindow) + 1; i < order.size(); ++i) {
            const QMdiSubWindow *above = order[i];
            if (!above->isHidden() && !above->isMinimized()
                && above->geometry().intersects(m_subWindow->geometry()))
                onTop = false;
        }
    }
    if (onTop) {
        m_subWindow->showMinimized();
    } else {
        // The form inside the sub-window is shown as well, in case it was hidden.
        if (isHidden())
            show();
        if (m_subWindow->isMinimized())
            m_subWindow->showNormal();
        else
            m_subWindow->show();
        m_subWindow->raise();
        area->setActiveSubWindow(m_subWindow);
    }
    // Each toggle records the new state in Main.ini and re-lays out this window and the simulation
    // window.
    WriteVisible();
    Arrange();
    if (TSimulationForm *simulation = m_context.Windows().simulation)
        simulation->Arrange();
}

void TCaptureForm::Arrange()
{
    // A minimised, maximised or hidden window is left as the user has it.
    if (m_subWindow->isMinimized() || m_subWindow->isMaximized() || m_subWindow->isHidden())
        return;
    const QSize client = m_main.MdiArea()->viewport()->size();
    // Top-left corner, half of what the client area leaves after the margin. Example: a 1000x600
    // viewport gives 394x298; a 300-wide viewport gives the minimum width of 200.
    m_subWindow->setGeometry(0, 0, std::max(200, (client.width() - kPlacementMargin) / 2),
                             std::max(100, (client.height() - 4) / 2));
}

void TCaptureForm::SetMode(Mode mode)
{
    // Pressing either mode ends live video with a grab.
    if (m_live)
        GrabAndEndLive();
    m_mode = mode;
    // Sets both buttons so they stay in step when SetMode is called from code.
    m_sbMeasure->setChecked(mode == Mode::Measure);
    m_sbGrid->setChecked(mode == Mode::Grid);
    // The grid appears with the mode when there is a picture to lay it over.
    if (mode == Mode::Grid && m_grid.Empty() && HasPicture())
        BuildGrid(false);
    ShowModeControls();
    Redraw();
}

void TCaptureForm::SetGridTool(GridTool tool)
{
    m_gridTool = tool;
    m_sbGridMove->setChecked(tool == GridTool::Move);
    m_sbPath->setChecked(tool == GridTool::Path);
    // A pending pick is dropped so it does not carry over to the other tool.
    m_picked.reset();
}

void TCaptureForm::ShowModeControls()
{
    m_pnMeasure->setVisible(m_mode == Mode::Measure);
    m_pnGrid->setVisible(m_mode == Mode::Grid);
}

void TCaptureForm::BuildGrid(bool reset)
{
    // The sizes are normalised and written back, so the boxes show the values in force even when
    // no picture is loaded.
    const int32_t wales = CaptureGridSizeFromText(m_edWale->text());
    const int32_t courses = CaptureGridSizeFromText(m_edCourse->text());
    m_edWale->setText(QString::number(wales));
    m_edCourse->setText(QString::number(courses));
    if (!HasPicture())
        return;
    // The grid spans only the visible part of the picture.
    m_grid.Build(wales, courses, VisibleArea(), reset);
    m_picked.reset();
    Redraw();
}

// Example: a 1600x1200 picture in a 400x300 viewport gives 400x300; a 320x240 picture gives
// 320x240.
QSize TCaptureForm::VisibleArea() const
{
    // The picture, or the scroll box where the picture is larger.
    return QSize(m_background.Width(), m_background.Height()).boundedTo(m_scrollBox->viewport()->size());
}

void TCaptureForm::UndoCommand()
{
    // Redraws only when something was undone, but the info text is refreshed either way.
    if (m_measures.Undo())
        Redraw();
    ShowInfo();
}

void TCaptureForm::ShowInfo()
{
    m_lbInfo->setText(m_measures.InfoText());
}

void TCaptureForm::SetMagnificationText(const QString &text)
{
    const std::optional<int32_t> magnification = MagnificationFromText(text);
    // A refused text yields no value and leaves the calibration unchanged.
    if (!magnification) {
        // Ignored: the box shows the magnification in force again.
        m_comboMagnification->setCurrentText(QString::number(m_calibration.magnification));
        return;
    }
    m_calibration.magnification = *magnification;
    // Recompute runs before SetScale, so the measures take the new scale rather than the old one.
    m_calibration.Recompute();
    m_measures.SetScale(m_calibration.umPerDot);
    // The box shows the accepted value in its normalised form.
    m_comboMagnification->setCurrentText(QString::number(m_calibration.magnification));
}

void TCaptureForm::EditTuning()
{
    const std::optional<int> tuning = AskTuning(m_calibration.tuning);
    if (!tuning)
        return;
    // A tuning of zero or less is refused with the check-your-entry message, and the calibration
    // stays.
    if (*tuning <= 0) {
        m_context.ShowMessage(MessageKind::Warning, kCaptureCheckEntry);
        return;
    }
    m_calibration.tuning = *tuning;
    m_calibration.Recompute();
    m_measures.SetScale(m_calibration.umPerDot);
}

void TCaptureForm::edSizeKeyPress()
{
    bool ok = false;
    const int radius = m_edSize->text().toInt(&ok);
    // Example: "0", "60" and "abc" are refused, while "5" becomes the new radius.
    if (!ok || radius < 1 || radius > kMaxDotRadius) {
        // Refused where it was typed: the box shows the size in force.
        m_edSize->setText(QString::number(m_dotRadius));
        // Selects the restored text, so typing replaces it.
        m_edSize->selectAll();
        return;
    }
    m_dotRadius = radius;
    Redraw();
}

void TCaptureForm::GridColorClick(QPoint globalPos)
{
    const std::optional<QColor> colour = AskColour(m_gridColour, globalPos);
    // Cancelling gives no value, and an invalid colour is ignored as well, so the grid colour
    // stays.
    if (!colour || !colour->isValid())
        return;
    m_gridColour = *colour;
    m_spGridColor->SetColour(m_gridColour);
    Redraw();
}

} // namespace wc
