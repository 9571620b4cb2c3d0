// The simulation window: construction, layout, texts, its place in the main window and the settings
// and picture it keeps in the open design.
#include "simulation/simulation_f.h"

#include "design/designfile.h"
#include "shell/appcontext.h"
#include "shell/binaryio.h"
#include "shell/childwindows.h"
#include "shell/inifile.h"
#include "shell/main_f.h"
#include "shell/uitext.h"
#include "simulation/simulationadvset_f.h"
#include "simulation/simulationtexts.h"
#include "simulation/simulationview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace wc {

namespace {

constexpr int kSettingsPanelWidth = 150;
// Entries of the "Message" section.
constexpr int kWriteFailed = 69;
constexpr int kReadFailed = 71;

// The object name lets SetTexts and findChild find the box later.
QLineEdit *Box(const char *name, const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(70);
    return edit;
}

QLabel *Label(const char *name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// 0x00BBGGRR as a colour and back.
QColor ScreenColour(int32_t value)
{
    // Red is taken from the low byte and blue from the third; e.g. 0x00336699 gives red 0x99,
    // green 0x66, blue 0x33. The top byte is ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

// Builds the widgets before SetTexts, which looks them up by object name. The settings and the
// picture come from the open design, so SettingsToControls and RefreshView run only after the form
// is in its child window.
TSimulationForm::TSimulationForm(AppContext &context, TMain &main)
    : QWidget(nullptr), m_context(context), m_main(main)
{
    setObjectName(QStringLiteral("SimulationForm"));
    m_texts = context.LoadTexts(QStringLiteral("Simulation"));
    m_liveTexts = context.LoadTexts(QStringLiteral("Simulation Live"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    auto *pictureSide = new QVBoxLayout;
    pictureSide->setContentsMargins(0, 0, 0, 0);
    pictureSide->addWidget(BuildInfoPanel());
    pictureSide->addWidget(BuildScrollBox(), 1);
    m_lbStatus = new QLabel(this);
    m_lbStatus->setObjectName(QStringLiteral("lbLiveStatus"));
    pictureSide->addWidget(m_lbStatus);
    // The picture side gets stretch 1, so it takes all width beyond the fixed settings panel.
    layout->addLayout(pictureSide, 1);
    layout->addWidget(BuildSettingsPanel());
    BuildPopupMenu();

    SetTexts();
    context.ApplyUiFont(this);

    // The side-panel button shares its name with the run button of this window: connect it while it is
    // the only one.
    ConnectMain();
    m_subWindow = AddChildWindow(m_main.MdiArea(), this, QStringLiteral("SimulationWindow"));
    // A starting size only; the first show calls Arrange, which places the window in the client
    // area.
    m_subWindow->resize(800, 400);

    SettingsToControls();
    RefreshView();

    // Live simulation: a short pause after the last change, and a slow look for changes no window
    // signals (treatment marks, yarns edited in place).
    m_live.pause.setSingleShot(true);
    m_live.pause.setInterval(kLivePauseMs);
    connect(&m_live.pause, &QTimer::timeout, this, &TSimulationForm::StartLiveRun);
    // Checks every 400 ms for changes that no signal reports.
    m_live.watch.setInterval(400);
    connect(&m_live.watch, &QTimer::timeout, this, &TSimulationForm::DesignTouched);
    // Live is on when Main.ini has no entry for it.
    m_cbLive->setChecked(IniFile(m_context.DataFile(QStringLiteral("Main.ini")))
                             .ReadBool(QStringLiteral("Simulation"), QStringLiteral("Live"), true));
    // Turning Live on checks the design at once. Turning it off cancels a run without waiting,
    // stops the watch and clears the status line.
    connect(m_cbLive, &QCheckBox::toggled, this, [this](bool on) {
        IniFile ini(m_context.DataFile(QStringLiteral("Main.ini")));
        // A setting that cannot be stored still applies for this session.
        if (ini.WriteBool(QStringLiteral("Simulation"), QStringLiteral("Live"), on))
            ini.Save();
        if (on) {
            m_live.watch.start();
            DesignTouched();
        } else {
            CancelLiveRun(false);
            m_live.watch.stop();
            ShowStatus(QString());
        }
    });
    if (m_cbLive->isChecked())
        m_live.watch.start();
}

TSimulationForm::~TSimulationForm()
{
    // Cancels with wait set, since the worker thread, its cancel flag and its result are members
    // that are destroyed with the form.
    CancelLiveRun(true);
}

QWidget *TSimulationForm::BuildSettingsPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnSetting"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedWidth(kSettingsPanelWidth);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);

    m_sbSimulation = new QToolButton(panel);
    m_sbSimulation->setObjectName(QStringLiteral("sbSimulation"));
    m_sbSimulation->setText(QStringLiteral("Simulation"));
    m_sbSimulation->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Enter in any box and a click on Back also run the simulation, so each setting takes effect
    // at once.
    connect(m_sbSimulation, &QToolButton::clicked, this, [this] { RunSimulation(); });
    column->addWidget(m_sbSimulation);
    column->addWidget(Label("lbSettings", QStringLiteral("Settings"), panel));

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    m_edSZoom = Box("edSZoom", QStringLiteral("4.0"), panel);
    m_edSWidth = Box("edSWidth", QStringLiteral("42"), panel);
    m_edSCPC = Box("edSCPC", QStringLiteral("20"), panel);
    m_edFuzz = Box("edFuzz", QStringLiteral("0"), panel);
    // The zoom takes digits and "." only.
    m_edSZoom->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_edSZoom));
    // Each row gives the label's object name, a fallback caption and its box; SetTexts replaces
    // the caption through that object name.
    const struct
    {
        const char *label;
        const char *caption;
        QLineEdit *edit;
    } rows[] = {{"lbSZoom", "Zoom", m_edSZoom},
                {"lbSWidth", "Width", m_edSWidth},
                {"lbSCPC", "CPC", m_edSCPC},
                {"lbFuzz", "Fuzz", m_edFuzz}};
    int row = 0;
    for (const auto &r : rows) {
        grid->addWidget(Label(r.label, QString::fromLatin1(r.caption), panel), row, 0);
        grid->addWidget(r.edit, row++, 1);
        connect(r.edit, &QLineEdit::returnPressed, this, [this] { RunSimulation(); });
    }
    m_cbBack = new QCheckBox(QStringLiteral("Back"), panel);
    m_cbBack->setObjectName(QStringLiteral("cbBack"));
    connect(m_cbBack, &QCheckBox::clicked, this, [this] { RunSimulation(); });
    grid->addWidget(m_cbBack, row++, 0, 1, 2);
    grid->addWidget(Label("lbBGColor", QStringLiteral("Background"), panel), row, 0);
    m_spBGColor = new TColourSwatch(panel);
    m_spBGColor->setObjectName(QStringLiteral("spBGColor"));
    m_spBGColor->onClick = [this](QPoint at) { BackgroundClick(at); };
    grid->addWidget(m_spBGColor, row++, 1);

    m_cbLive = new QCheckBox(QStringLiteral("Live"), panel);
    m_cbLive->setObjectName(QStringLiteral("cbLive"));
    grid->addWidget(m_cbLive, row++, 0, 1, 2);
    column->addLayout(grid);

    m_sbAdvanced = new QToolButton(panel);
    m_sbAdvanced->setObjectName(QStringLiteral("sbAdvanced"));
    m_sbAdvanced->setText(QStringLiteral("Advanced Setting"));
    m_sbAdvanced->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_sbAdvanced, &QToolButton::clicked, this, [this] {
        // The advanced window may not exist; then the button does nothing.
        if (TSimulationAdvSetForm *advanced = m_context.Windows().simulationAdv)
            advanced->Toggle();
    });
    column->addWidget(m_sbAdvanced);
    column->addStretch(1);
    return panel;
}

// The panel starts hidden; Arrange shows it only while the capture window is hidden.
QWidget *TSimulationForm::BuildInfoPanel()
{
    m_infoPanel = new QFrame(this);
    m_infoPanel->setObjectName(QStringLiteral("pnInfo"));
    auto *row = new QHBoxLayout(m_infoPanel);
    row->setContentsMargins(4, 4, 4, 4);
    QLabel *icon = Label("imIcon", QString(), m_infoPanel);
    const QIcon programIcon = QApplication::windowIcon();
    // The icon label stays empty when the application has no window icon.
    if (!programIcon.isNull())
        icon->setPixmap(programIcon.pixmap(32, 32));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    QLabel *system = Label("lbSystem", m_context.Title(), m_infoPanel);
    QFont bold = system->font();
    bold.setBold(true);
    system->setFont(bold);
    texts->addWidget(system);
    texts->addWidget(Label("lbSystemType", QStringLiteral("Design system for warp-knitted fabrics"), m_infoPanel));
    texts->addWidget(Label("lbMaker", QStringLiteral("Corvane"), m_infoPanel));
    row->addLayout(texts, 1);
    m_infoPanel->hide();
    return m_infoPanel;
}

QWidget *TSimulationForm::BuildScrollBox()
{
    m_scrollBox = new QFrame(this);
    m_scrollBox->setObjectName(QStringLiteral("SimulationScrollBox"));
    m_scrollBox->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(m_scrollBox);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(0);
    m_view = new TSimulationView(m_scrollBox);
    m_view->setObjectName(QStringLiteral("SImage"));
    // The view asks for the picture through this callback every time, so it always shows the open
    // design's current picture.
    m_view->picture = [this] { return &Picture(); };
    m_view->onContextMenu = [this](QContextMenuEvent *e) { ShowPopup(e->globalPos()); };
    m_view->onResize = [this] { RefreshView(); };
    m_hScroll = new QScrollBar(Qt::Horizontal, m_scrollBox);
    m_hScroll->setObjectName(QStringLiteral("HorzScrollBar"));
    m_vScroll = new QScrollBar(Qt::Vertical, m_scrollBox);
    m_vScroll->setObjectName(QStringLiteral("VertScrollBar"));
    for (QScrollBar *bar : {m_hScroll, m_vScroll}) {
        bar->setSingleStep(16);
        // Either scroll bar moving shifts the view to both bar values.
        connect(bar, &QScrollBar::valueChanged, this,
                [this] { m_view->SetOffset(QPoint(m_hScroll->value(), m_vScroll->value())); });
    }
    m_view->onWheel = [this](QWheelEvent *e) {
        // angleDelta is in eighths of a degree, so a usual wheel notch of 120 gives 15.
        const QPoint steps = e->angleDelta() / 8;
        // Shift, or a wheel with no vertical part, scrolls horizontally.
        QScrollBar *bar = (e->modifiers() & Qt::ShiftModifier) || steps.y() == 0 ? m_hScroll : m_vScroll;
        const int delta = steps.y() != 0 ? steps.y() : steps.x();
        // With the single step of 16, one 15-degree notch moves 15 * 16 / 5 = 48 pixels; turning
        // the wheel away from the user lowers the value.
        bar->setValue(bar->value() - delta * bar->singleStep() / 5);
    };
    grid->addWidget(m_view, 0, 0);
    grid->addWidget(m_vScroll, 0, 1);
    grid->addWidget(m_hScroll, 1, 0);
    return m_scrollBox;
}

QString TSimulationForm::Text(int n, const char *fallback) const
{
    const QString text = m_texts.Get(n);
    // An empty or missing entry falls back to the English text.
    return text.isEmpty() ? QString::fromLatin1(fallback) : UiText(text);
}

void TSimulationForm::SetTexts()
{
    setWindowTitle(Text(TextCaption, "Simulation"));
    SetCaption(m_sbSimulation, m_texts, TextCaption);
    SetHint(m_sbSimulation, m_texts, TextRunHint);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbSettings")), m_texts, TextSettings);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbSZoom")), m_texts, TextZoom);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbSWidth")), m_texts, TextWidth);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbSCPC")), m_texts, TextCpc);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbFuzz")), m_texts, TextFuzz);
    SetCaption(m_cbBack, m_texts, TextBack);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbBGColor")), m_texts, TextBackground);
    SetCaption(m_sbAdvanced, m_texts, TextAdvanced);
    // The Live check box takes its texts from the "Simulation Live" section, not "Simulation".
    SetCaption(m_cbLive, m_liveTexts, LiveCaptionText);
    SetHint(m_cbLive, m_liveTexts, LiveHintText);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbSystemType")), m_texts, TextSystemType);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbMaker")), m_texts, TextMaker);
    SetCaption(m_pmWholeViewer, m_texts, TextWholeViewer);
    SetCaption(m_pmCopy, m_texts, TextCopy);
    SetCaption(m_pmSave, m_texts, TextSave);
    SetCaption(m_pmMapping, m_texts, TextMapping);
}

void TSimulationForm::ConnectMainButton(const char *actionName, const char *buttonName)
{
    // The menu action is enabled and connected only if the main window has one with this name.
    if (QAction *item = m_main.findChild<QAction *>(QString::fromLatin1(actionName))) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, &TSimulationForm::ToggleWindow);
    }
    QWidget *panel = m_main.findChild<QWidget *>(QStringLiteral("pnSide"));
    // The button is looked up in pnSide when that panel exists, otherwise in the whole main
    // window; findChild returns the first match.
    if (QToolButton *button = (panel ? panel : static_cast<QWidget *>(&m_main))
                                  ->findChild<QToolButton *>(QString::fromLatin1(buttonName))) {
        button->setEnabled(true);
        connect(button, &QToolButton::clicked, this, &TSimulationForm::ToggleWindow);
    }
}

void TSimulationForm::ConnectMain()
{
    ConnectMainButton("mSimulation", "sbSimulation");
    if (QMenu *window = m_main.findChild<QMenu *>(QStringLiteral("mWindow"))) {
        // The check mark of the Window menu entry is updated just before the menu opens, so it
        // follows the window's state.
        connect(window, &QMenu::aboutToShow, this, [this] {
            if (QAction *item = m_main.findChild<QAction *>(QStringLiteral("mSimulation")))
                item->setChecked(IsShownNormal(m_subWindow));
        });
    }
    // New resets the settings and frees the picture; an open brings its own: show them either way.
    connect(&m_main, &TMain::documentReplaced, this, [this] {
        SettingsToControls();
        RefreshView();
    });
    // Qt calls slots in the order they were connected, so the view is refreshed before
    // DesignTouched checks for a live run.
    connect(&m_main, &TMain::refreshRequested, this, &TSimulationForm::RefreshView);
    // Every change the windows announce may change the picture.
    connect(&m_main, &TMain::refreshRequested, this, &TSimulationForm::DesignTouched);
    connect(&m_main, &TMain::documentReplaced, this, &TSimulationForm::DesignTouched);
    connect(&m_main, &TMain::machineBasicsChanged, this, &TSimulationForm::DesignTouched);
    connect(&m_main, &TMain::courseCountChanged, this, &TSimulationForm::DesignTouched);
    connect(&m_main, &TMain::barCountChanged, this, &TSimulationForm::DesignTouched);
    // Resizes before the first show are ignored; showEvent arranges the window then.
    connect(&m_main, &TMain::clientAreaResized, this, [this] {
        if (m_placed)
            Arrange();
    });
    // The QPointer lets the callbacks stored in the main window return true, and so not block
    // anything, once the form has been deleted.
    QPointer<TSimulationForm> self(this);
    m_main.reapplySimulationSettings = [self] { return self ? self->ApplySettings() : true; };
    // A save first offers to simulate, so that the stored picture and the preview show the design.
    m_main.beforeSave = [self, previous = m_main.beforeSave] {
        if (previous && !previous())
            return false;
        return self ? self->AskSimulateBeforeSave() : true;
    };
}

void TSimulationForm::ToggleWindow()
{
    ToggleChildWindow(m_subWindow, ToggleAway::Minimise);
}

void TSimulationForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show places the window, so later shows keep where the user put it. Every show
    // checks the design for a live run.
    if (!m_placed) {
        m_placed = true;
        Arrange();
    }
    DesignTouched();
}

void TSimulationForm::Arrange()
{
    // Main.ini is read on each call, so a changed Capture setting applies at the next arrange.
    const bool captureShown = IniFile(m_context.DataFile(QStringLiteral("Main.ini")))
                                  .ReadBool(QStringLiteral("Capture"), QStringLiteral("Visible"), true);
    m_infoPanel->setVisible(!captureShown);
    // A minimised or maximised window keeps its geometry; only the information panel follows the
    // setting.
    if (m_subWindow->isMinimized() || m_subWindow->isMaximized())
        return;
    const QSize client = m_main.MdiArea()->viewport()->size();
    if (captureShown) {
        // The capture window takes the upper half.
        const int half = std::max(100, (client.height() - 4) / 2);
        m_subWindow->setGeometry(0, half, std::max(200, client.width()), half);
    } else {
        m_subWindow->setGeometry(0, 0, std::max(200, client.width()), std::max(200, client.height()));
    }
    RefreshView();
}

const QImage &TSimulationForm::Picture() const
{
    // The picture belongs to the open design, so a replaced document shows its own picture without
    // copying.
    return m_main.Design().picture;
}

const SimulationSettings &TSimulationForm::Settings() const
{
    return m_main.Design().simulation;
}

SimulationSettings &TSimulationForm::EditSettings()
{
    return m_main.Design().simulation;
}

void TSimulationForm::SettingsToControls()
{
    const SimulationSettings &s = Settings();
    const SimulationSettingTexts texts = SettingTexts(s);
    m_edSZoom->setText(texts.zoom);
    m_edSWidth->setText(texts.width);
    m_edSCPC->setText(texts.cpc);
    m_edFuzz->setText(texts.fuzz);
    // Any nonzero backView counts as back view.
    m_cbBack->setChecked(s.backView != 0);
    m_spBGColor->SetColour(ScreenColour(s.background));
    // The advanced window reloads only when it exists.
    if (TSimulationAdvSetForm *advanced = m_context.Windows().simulationAdv)
        advanced->Reload();
}

bool TSimulationForm::ReadSettingsSection(BinaryReader &in)
{
    // The copy starts from the current settings. What Read leaves in it is stored and shown
    // whether or not the read succeeded.
    SimulationSettings settings = Settings();
    const bool ok = settings.Read(in);
    EditSettings() = settings;
    SettingsToControls();
    if (!ok)
        m_context.ShowMessage(MessageKind::Error, kReadFailed);
    return ok;
}

bool TSimulationForm::WriteSettingsSection(BinaryWriter &out)
{
    const bool ok = Settings().Write(out);
    if (!ok)
        m_context.ShowMessage(MessageKind::Error, kWriteFailed);
    return ok;
}

bool TSimulationForm::ReadImageSection(BinaryReader &in, int32_t fileVersion)
{
    // Reads straight into the design's picture. The view is refreshed whether or not the read
    // worked.
    const bool ok = wc::ReadImageSection(in, &m_main.Design().picture, fileVersion);
    RefreshView();
    if (!ok)
        m_context.ShowMessage(MessageKind::Error, kReadFailed);
    return ok;
}

bool TSimulationForm::WriteImageSection(BinaryWriter &out, int32_t fileVersion, uint8_t imageMode)
{
    // A picture that cannot be written fails the save as a whole: the old file stays as it was.
    const bool ok = wc::WriteImageSection(out, Picture(), fileVersion, imageMode);
    if (!ok) {
        out.Fail();
        m_context.ShowMessage(MessageKind::Error, kWriteFailed);
    }
    return ok;
}

} // namespace wc
