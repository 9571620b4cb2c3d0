/*
 * Builds the yarn design window that lives in the main window's MDI area. It has a ply panel, a
 * yarn settings panel, a drawing tool panel, a measuring strip that starts hidden, and two views
 * of the yarn: a scrolled part view with a fancy layer above the yarn, and a full view of fixed
 * width. The constructor loads the text sections and sets the dialog and prompt hooks. It builds
 * the controls, hooks the main window's Yarn Maker item and restores the saved position from
 * YarnDesign.ini. ToggleWindow shows or hides the sub-window, and the destructor writes its
 * position back.
 */
#include "yarn/yarndesign_f.h"

#include "colour/dib256s.h"
#include "colour/palette_f.h"
#include "imaging/lmlayerimage.h"
#include "imaging/lmselectimage.h"
#include "shell/appcontext.h"
#include "shell/inifile.h"
#include "shell/main_f.h"
#include "shell/uitext.h"
#include "yarn/baseyarndesign_f.h"
#include "yarn/fancyoverlay.h"
#include "yarn/yarndesign.h"
#include "yarn/yarntable_f.h"
#include "yarn/yarnunit_f.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace wc {

namespace {

// The total count's spin box tells which way its buttons stepped before the value changes.
class CountSpinBox : public QSpinBox
{
public:
    // The step flag belongs to the form (m_countStep), which reads it in seCountChange.
    CountSpinBox(QWidget *parent, int *step) : QSpinBox(parent), m_step(step) { }
    void stepBy(int steps) override
    {
        *m_step = steps > 0 ? 1 : -1;
        QSpinBox::stepBy(steps);
        *m_step = 0;
    }

private:
    int *m_step;
};

QToolButton *ToolButton(QWidget *parent, const char *name, const QString &caption, bool checkable = false)
{
    // Every tool button of this window is built by the shared yarn helper.
    return YarnToolButton(parent, name, caption, checkable);
}

QPushButton *PushButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // The button is kept from becoming a default button when it takes focus.
    button->setAutoDefault(false);
    return button;
}

// A label that is clicked to toggle what it shows.
QPushButton *Toggle(QWidget *parent, const char *name)
{
    QPushButton *button = PushButton(parent, name, QString());
    // A flat button with no caption looks like a label; its text is filled in later.
    button->setFlat(true);
    return button;
}

QLabel *Label(QWidget *parent, const char *name, const QString &caption = {})
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

TYarnDesignForm::TYarnDesignForm(AppContext &context, TMain &main)
    : QWidget(nullptr), m_context(context), m_main(main)
{
    setObjectName(QStringLiteral("YarnDesignForm"));
    m_texts = context.LoadTexts(QStringLiteral("YarnDesign"));
    m_printTexts = context.LoadTexts(QStringLiteral("YarnPrint"));
    m_pickerTexts = context.LoadTexts(QStringLiteral("ColourPicker"));
    const TStringTable plyTexts = context.LoadTexts(QStringLiteral("BaseYarnDesign"));
    // The BaseYarnDesign and YarnUnit sections are turned into lookups by number that apply UiText
    // to each entry. The tables are captured by value, so the lookups still work after the local
    // copies go out of scope.
    m_plyTexts = [plyTexts](int n) { return UiText(plyTexts.Get(n)); };
    const TStringTable unitTexts = context.LoadTexts(QStringLiteral("YarnUnit"));
    m_unitTexts = [unitTexts](int n) { return UiText(unitTexts.Get(n)); };

    // The dialog runners and prompts are kept as callable members. By default the runners exec the
    // dialog and count only Accepted as success.
    execPlyDialog = [](TBaseYarnDesignForm &dialog) { return dialog.exec() == QDialog::Accepted; };
    execUnitDialog = [](TYarnUnitForm &dialog) { return dialog.exec() == QDialog::Accepted; };
    askText = [this](const QString &prompt, const QString &initial) -> std::optional<QString> {
        bool ok = false;
        // Cancel gives nullopt, so an accepted empty text can still be told apart from a cancelled
        // prompt.
        const QString text = QInputDialog::getText(this, windowTitle(), prompt, QLineEdit::Normal, initial, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    // The current colour passed in is ignored; the answer is whatever the palette window picks.
    askColor = [this](const QColor &) { return PickPaletteColour(m_context); };

    QDir data(context.DataFolder());
    // mkpath creates the yarn subfolder of the data folder when it is missing; m_folder keeps its
    // path.
    data.mkpath(QStringLiteral("yarn"));
    m_folder = data.filePath(QStringLiteral("yarn"));

    // A new window: one plain ply of the default record.
    m_plies[0].unit = m_yarnUnit;
    BuildControls();
    SetTexts();
    context.ApplyUiFont(this);
    ConnectMain();

    // The form is wrapped in an MDI sub-window. WA_DeleteOnClose is cleared, so closing the
    // sub-window does not destroy it and the form keeps its state until ToggleWindow shows it
    // again.
    m_subWindow = m_main.MdiArea()->addSubWindow(this);
    m_subWindow->setObjectName(QStringLiteral("YarnDesignWindow"));
    m_subWindow->setWindowTitle(windowTitle());
    m_subWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    m_subWindow->resize(1000, 720);
    m_subWindow->hide();
    // The sub-window must already exist here, because ReadPlacement moves it or marks it to be
    // centred.
    ReadPlacement();

    ShowPlies();
    ShowYarnUnit();
    ShowLength();
    // Signals are blocked, so setting the first length of 1.0 does not run seLengthChange.
    // m_lengthDots is then set directly from the same value and the current unit.
    m_seLength->blockSignals(true);
    m_seLength->setValue(1.0);
    m_seLength->blockSignals(false);
    m_lengthDots = LengthDots(1.0, m_lengthInCm);
    ShowTwist();
    ShowPen();
    ShowUndoHint();
    EnableControls();
}

TYarnDesignForm::~TYarnDesignForm()
{
    // The position is saved on destruction; WritePlacement itself returns early when there is no
    // sub-window.
    WritePlacement();
}

QString TYarnDesignForm::Text(int n, const char *fallback) const
{
    const QString text = m_texts.Get(n);
    // An empty entry falls back to the built-in English text, which does not go through UiText.
    return text.isEmpty() ? QString::fromUtf8(fallback) : UiText(text);
}

void TYarnDesignForm::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    top->addWidget(BuildPlyPanel());
    top->addWidget(BuildYarnPanel());
    // Only the tool panel takes spare width; the views take spare height below the measuring
    // strip.
    top->addWidget(BuildToolPanel(), 1);
    layout->addLayout(top);
    layout->addWidget(BuildMeasurePanel());
    layout->addWidget(BuildViews(), 1);
}

QWidget *TYarnDesignForm::BuildPlyPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnPly"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);
    grid->addWidget(Label(panel, "lbYarnNumber", QStringLiteral("Ply")), 0, 0);
    m_seYarnNumber = new QSpinBox(panel);
    m_seYarnNumber->setObjectName(QStringLiteral("seYarnNumber"));
    m_seYarnNumber->setRange(1, TYarnData::kMaxPlies);
    // Without keyboard tracking, a typed ply number fires only when editing finishes, not on every
    // key.
    m_seYarnNumber->setKeyboardTracking(false);
    grid->addWidget(m_seYarnNumber, 0, 1, 1, 2);
    connect(m_seYarnNumber, &QSpinBox::valueChanged, this, &TYarnDesignForm::seYarnNumberChange);
    // Each possible ply gets one row (rows 1 to kMaxPlies) with a number button, a text label and
    // a unit label. The lambda captures i, so each button passes its own 0-based index to
    // sbYarnClick.
    for (int i = 0; i < TYarnData::kMaxPlies; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        m_sbYarn[size_t(i)] = PushButton(panel, ("sbYarn" + n).constData(), QString::number(i + 1));
        m_sbYarn[size_t(i)]->setFixedWidth(28);
        m_lbYarn[size_t(i)] = Label(panel, ("lbYarn" + n).constData());
        m_lbYarn[size_t(i)]->setMinimumWidth(150);
        m_lbYarnUnit[size_t(i)] = Label(panel, ("lbYarnUnit" + n).constData());
        grid->addWidget(m_sbYarn[size_t(i)], i + 1, 0);
        grid->addWidget(m_lbYarn[size_t(i)], i + 1, 1);
        grid->addWidget(m_lbYarnUnit[size_t(i)], i + 1, 2);
        connect(m_sbYarn[size_t(i)], &QPushButton::clicked, this, [this, i] { sbYarnClick(i); });
    }
    return panel;
}

QWidget *TYarnDesignForm::BuildYarnPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnYarn"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);

    grid->addWidget(Label(panel, "lbCount", QStringLiteral("Total Count")), 0, 0);
    m_seCount = new CountSpinBox(panel, &m_countStep);
    m_seCount->setObjectName(QStringLiteral("seCount"));
    // The range is 1 to 32767, the largest signed 16-bit value. The value 5 is set before the
    // connect, so no handler runs at startup.
    m_seCount->setRange(1, 32767);
    m_seCount->setKeyboardTracking(false);
    m_seCount->setValue(5);
    grid->addWidget(m_seCount, 0, 1);
    connect(m_seCount, &QSpinBox::valueChanged, this, &TYarnDesignForm::seCountChange);
    m_lbCountUnit = Label(panel, "lbCountUnit");
    grid->addWidget(m_lbCountUnit, 0, 2);
    m_sbCountUnit = PushButton(panel, "sbCountUnit", QStringLiteral("Unit"));
    grid->addWidget(m_sbCountUnit, 0, 3);
    connect(m_sbCountUnit, &QPushButton::clicked, this, &TYarnDesignForm::sbCountUnitClick);

    m_cbSameUnit = new QCheckBox(QStringLiteral("Same"), panel);
    m_cbSameUnit->setObjectName(QStringLiteral("cbSameUnit"));
    grid->addWidget(m_cbSameUnit, 1, 0);
    // clicked is emitted only on user interaction, not when the code sets the check state, so
    // refreshing the box never calls cbSameUnitClick.
    connect(m_cbSameUnit, &QCheckBox::clicked, this, &TYarnDesignForm::cbSameUnitClick);
    m_lbSameUnit = Label(panel, "lbSameUnit");
    grid->addWidget(m_lbSameUnit, 1, 2);
    m_sbSameUnit = PushButton(panel, "sbSameUnit", QStringLiteral("Unit"));
    grid->addWidget(m_sbSameUnit, 1, 3);
    connect(m_sbSameUnit, &QPushButton::clicked, this, &TYarnDesignForm::sbSameUnitClick);

    grid->addWidget(Label(panel, "lbLength", QStringLiteral("Length")), 2, 0);
    m_seLength = new QDoubleSpinBox(panel);
    m_seLength->setObjectName(QStringLiteral("seLength"));
    m_seLength->setDecimals(2);
    m_seLength->setSingleStep(0.1);
    m_seLength->setKeyboardTracking(false);
    grid->addWidget(m_seLength, 2, 1);
    connect(m_seLength, &QDoubleSpinBox::valueChanged, this, &TYarnDesignForm::seLengthChange);
    m_lbLengthUnit = Toggle(panel, "lbLengthUnit");
    grid->addWidget(m_lbLengthUnit, 2, 2);
    connect(m_lbLengthUnit, &QPushButton::clicked, this, &TYarnDesignForm::lbLengthUnitClick);

    m_stTwist = Toggle(panel, "stTwist");
    grid->addWidget(m_stTwist, 3, 0);
    connect(m_stTwist, &QPushButton::clicked, this, &TYarnDesignForm::stTwistClick);
    m_seTPI = new QDoubleSpinBox(panel);
    m_seTPI->setObjectName(QStringLiteral("seTPI"));
    m_seTPI->setDecimals(1);
    // The range is 0.1 to 1000 turns with one decimal. The value 5 is set before the connect
    // below, so no handler runs.
    m_seTPI->setRange(0.1, 1000);
    m_seTPI->setValue(5);
    m_seTPI->setKeyboardTracking(false);
    grid->addWidget(m_seTPI, 3, 1);
    connect(m_seTPI, &QDoubleSpinBox::valueChanged, this, &TYarnDesignForm::seTPIChange);
    m_lbTPI = Toggle(panel, "lbTPI");
    grid->addWidget(m_lbTPI, 3, 2);
    connect(m_lbTPI, &QPushButton::clicked, this, &TYarnDesignForm::lbTPIClick);

    m_cbHair = new QCheckBox(QStringLiteral("HAIR EFFECT"), panel);
    m_cbHair->setObjectName(QStringLiteral("cbHair"));
    grid->addWidget(m_cbHair, 4, 0, 1, 2);
    auto percent = [panel](const char *name, int value) {
        auto *spin = new QSpinBox(panel);
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(0, 100);
        spin->setSuffix(QStringLiteral(" %"));
        spin->setValue(value);
        spin->setKeyboardTracking(false);
        // Each percent box gets its starting value before any connect, so the members are not
        // written at build time.
        return spin;
    };
    grid->addWidget(Label(panel, "lbHairLength", QStringLiteral("Length")), 5, 0);
    m_seHairLength = percent("seHairLength", 50);
    grid->addWidget(m_seHairLength, 5, 1);
    grid->addWidget(Label(panel, "lbHairDensity", QStringLiteral("Density")), 6, 0);
    m_seHairDensity = percent("seHairDensity", 20);
    grid->addWidget(m_seHairDensity, 6, 1);
    // The hair values are only stored in the members; nothing is redrawn here.
    connect(m_seHairLength, &QSpinBox::valueChanged, this, [this](int v) { m_hairLength = v; });
    connect(m_seHairDensity, &QSpinBox::valueChanged, this, [this](int v) { m_hairDensity = v; });

    m_makeButton = PushButton(panel, "MakeButton", QStringLiteral("Make"));
    // Make is the default button, and ToggleWindow gives it focus each time the window is brought
    // forward.
    m_makeButton->setDefault(true);
    grid->addWidget(m_makeButton, 4, 3);
    connect(m_makeButton, &QPushButton::clicked, this, &TYarnDesignForm::MakeButtonClick);
    m_sbDyedYarn = ToolButton(panel, "sbDyedYarn", QStringLiteral("Dyed Yarn"), true);
    grid->addWidget(m_sbDyedYarn, 5, 3);
    connect(m_sbDyedYarn, &QToolButton::clicked, this, &TYarnDesignForm::sbDyedYarnClick);
    m_sbFile = ToolButton(panel, "sbFile", QStringLiteral("File"));
    connect(m_sbFile, &QToolButton::clicked, this, &TYarnDesignForm::sbFileClick);
    grid->addWidget(m_sbFile, 6, 3);
    return panel;
}

QWidget *TYarnDesignForm::BuildToolPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnTool"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);

    m_sbPenColor = ToolButton(panel, "sbPenColor", QString());
    m_sbPenColor->setFixedSize(40, 24);
    connect(m_sbPenColor, &QToolButton::clicked, this, &TYarnDesignForm::sbPenColorClick);
    grid->addWidget(m_sbPenColor, 0, 0);
    m_spPenWidth = new QSpinBox(panel);
    m_spPenWidth->setObjectName(QStringLiteral("spPenWidth"));
    m_spPenWidth->setRange(1, 20);
    m_spPenWidth->setValue(2);
    // The pen width goes straight into m_pen; the range 1 to 20 limits it.
    connect(m_spPenWidth, &QSpinBox::valueChanged, this, [this](int v) { m_pen.width = v; });
    grid->addWidget(m_spPenWidth, 0, 1);
    m_sbErase = ToolButton(panel, "sbErase", QStringLiteral("Erase"), true);
    grid->addWidget(m_sbErase, 0, 2);
    m_sbGrid = ToolButton(panel, "sbGrid", QStringLiteral("Grid"), true);
    connect(m_sbGrid, &QToolButton::clicked, this, &TYarnDesignForm::sbGridClick);
    grid->addWidget(m_sbGrid, 0, 3);

    m_sbWindow = ToolButton(panel, "sbWindow", QStringLiteral("Window"));
    // With InstantPopup, the Window button opens its menu on press and has no click action of its
    // own.
    m_sbWindow->setPopupMode(QToolButton::InstantPopup);
    auto *windowMenu = new QMenu(m_sbWindow);
    windowMenu->setObjectName(QStringLiteral("pmWindow"));
    QAction *rectangle = windowMenu->addAction(QStringLiteral("Rectangle"));
    rectangle->setObjectName(QStringLiteral("miRectangle"));
    connect(rectangle, &QAction::triggered, this, &TYarnDesignForm::sbWindowRectangle);
    QAction *off = windowMenu->addAction(QStringLiteral("Off"));
    off->setObjectName(QStringLiteral("miOff"));
    connect(off, &QAction::triggered, this, &TYarnDesignForm::sbWindowOff);
    m_sbWindow->setMenu(windowMenu);
    grid->addWidget(m_sbWindow, 1, 0);
    m_sbMove = ToolButton(panel, "sbMove", QStringLiteral("Move"), true);
    connect(m_sbMove, &QToolButton::clicked, this, [this] { sbMoveCopyClick(true); });
    grid->addWidget(m_sbMove, 1, 1);
    m_sbCopy = ToolButton(panel, "sbCopy", QStringLiteral("Copy"), true);
    connect(m_sbCopy, &QToolButton::clicked, this, [this] { sbMoveCopyClick(false); });
    grid->addWidget(m_sbCopy, 1, 2);
    m_sbUndo = ToolButton(panel, "sbUndo", QStringLiteral("Undo"));
    connect(m_sbUndo, &QToolButton::clicked, this, &TYarnDesignForm::sbUndoClick);
    grid->addWidget(m_sbUndo, 1, 3);

    m_sbRepeat = ToolButton(panel, "sbRepeat", QStringLiteral("Repeat"));
    m_sbRepeat->setEnabled(false); // until a stretch is marked on the repeat strip
    connect(m_sbRepeat, &QToolButton::clicked, this, &TYarnDesignForm::sbRepeatClick);
    grid->addWidget(m_sbRepeat, 2, 0);
    m_sbFancyThickMeasure = ToolButton(panel, "sbFancyThickMeasure", QStringLiteral("Fancy Measure"), true);
    connect(m_sbFancyThickMeasure, &QToolButton::clicked, this, &TYarnDesignForm::sbFancyThickMeasureClick);
    grid->addWidget(m_sbFancyThickMeasure, 2, 1);
    m_sbYarnPrint = ToolButton(panel, "sbYarnPrint", QStringLiteral("Print"));
    // Called after m_sbYarnPrint has been created.
    BuildPrintMenu();
    grid->addWidget(m_sbYarnPrint, 2, 2);

    m_cbFancy = new QCheckBox(QStringLiteral("Fancy"), panel);
    m_cbFancy->setObjectName(QStringLiteral("cbFancy"));
    // cbFancyClick runs only on user clicks, because clicked is not emitted when the code sets the
    // box.
    connect(m_cbFancy, &QCheckBox::clicked, this, &TYarnDesignForm::cbFancyClick);
    grid->addWidget(m_cbFancy, 3, 0);
    m_cbLeaveFancy = new QCheckBox(QStringLiteral("LF"), panel);
    m_cbLeaveFancy->setObjectName(QStringLiteral("cbLeaveFancy"));
    grid->addWidget(m_cbLeaveFancy, 3, 1);
    m_cbSuper = new QCheckBox(QStringLiteral("Super"), panel);
    m_cbSuper->setObjectName(QStringLiteral("cbSuper"));
    grid->addWidget(m_cbSuper, 3, 2);
    // Column 4 is empty and takes the spare width, so the buttons stay packed to the left.
    grid->setColumnStretch(4, 1);
    return panel;
}

QWidget *TYarnDesignForm::BuildMeasurePanel()
{
    m_measurePanel = new QFrame(this);
    m_measurePanel->setObjectName(QStringLiteral("pnMeasure"));
    m_measurePanel->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(m_measurePanel);
    m_sbPoint1 = ToolButton(m_measurePanel, "sbPoint1", QStringLiteral("1"), true);
    m_sbPoint2 = ToolButton(m_measurePanel, "sbPoint2", QStringLiteral("2"), true);
    m_sbFThick = PushButton(m_measurePanel, "sbFThick", QStringLiteral("Measure"));
    m_lbFThick = Label(m_measurePanel, "lbFThick");
    m_sbPointW = ToolButton(m_measurePanel, "sbPointW", QStringLiteral("|"), true);
    m_sbFWidth = PushButton(m_measurePanel, "sbFWidth", QStringLiteral("Measure"));
    m_lbFWidth = Label(m_measurePanel, "lbFWidth");
    // The widgets appear left to right in this order, with a stretch after them.
    for (QWidget *w : std::initializer_list<QWidget *> {m_sbPoint1, m_sbPoint2, m_sbFThick, m_lbFThick, m_sbPointW,
                                                        m_sbFWidth, m_lbFWidth})
        row->addWidget(w);
    row->addStretch(1);
    // The three point buttons each choose which tool the following clicks use.
    connect(m_sbPoint1, &QToolButton::clicked, this, [this] { SetTool(Tool::Row1); });
    connect(m_sbPoint2, &QToolButton::clicked, this, [this] { SetTool(Tool::Row2); });
    connect(m_sbPointW, &QToolButton::clicked, this, [this] { SetTool(Tool::Column); });
    connect(m_sbFThick, &QPushButton::clicked, this, &TYarnDesignForm::sbFThickClick);
    connect(m_sbFWidth, &QPushButton::clicked, this, &TYarnDesignForm::sbFWidthClick);
    // The strip starts hidden.
    m_measurePanel->hide();
    return m_measurePanel;
}

QWidget *TYarnDesignForm::BuildViews()
{
    auto *views = new QWidget(this);
    auto *column = new QVBoxLayout(views);
    column->setContentsMargins(0, 0, 0, 0);
    auto *part = new QGridLayout;
    m_partImage = new TLmLayerImage(views);
    m_partImage->setObjectName(QStringLiteral("PartImage"));
    m_partImage->setMinimumSize(200, 100);
    m_partImage->SetCoordinationTransfer(true);
    m_partImage->SetGridColor(QColor(90, 90, 90));
    // The yarn at the bottom (active: it carries the selection), the fancy layer above it.
    m_partImage->Image()->Create(1, kYarnBandRows);
    // The yarn image starts 1 pixel wide and kYarnBandRows tall, filled with white (0xFFFFFF). The
    // fancy layer gets the same size at 24 bits with a white background.
    m_partImage->Image()->Fill(0xFFFFFF);
    m_partImage->AddLayer(QStringLiteral("Fancy"), 1, kYarnBandRows, 24, 0xFFFFFF);
    // Index 0 makes the yarn layer the active one.
    m_partImage->SetIndex(0);
    m_partHScroll = new QScrollBar(Qt::Horizontal, views);
    m_partHScroll->setObjectName(QStringLiteral("PartHorzScrollBar"));
    m_partVScroll = new QScrollBar(Qt::Vertical, views);
    m_partVScroll->setObjectName(QStringLiteral("PartVertScrollBar"));
    part->addWidget(m_partImage, 0, 0);
    part->addWidget(m_partVScroll, 0, 1);
    part->addWidget(m_partHScroll, 1, 0);
    column->addLayout(part, 1);
    // Either scroll bar moves the view to the values of both bars, so the horizontal and vertical
    // positions always travel together.
    auto scrolled = [this] { m_partImage->SetPosition(m_partHScroll->value(), m_partVScroll->value()); };
    connect(m_partHScroll, &QScrollBar::valueChanged, this, scrolled);
    connect(m_partVScroll, &QScrollBar::valueChanged, this, scrolled);
    connect(m_partImage, &TLmImage::OnPositionChange, this, &TYarnDesignForm::SyncScrollBars);
    // Only the press passes the modifier keys on; the move passes the held buttons, and the
    // release passes nothing.
    connect(m_partImage, &TLmGraphicControl::OnMouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint p) {
                PartImageMouseDown(button, modifiers, p);
            });
    connect(m_partImage, &TLmGraphicControl::OnMouseMove, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint p) { PartImageMouseMove(buttons, p); });
    connect(m_partImage, &TLmGraphicControl::OnMouseUp, this, [this] { PartImageMouseUp(); });

    column->addWidget(Label(views, "lbFullView", QStringLiteral("Full View")));
    m_fullImage = new TLmSelectImage(views);
    m_fullImage->setObjectName(QStringLiteral("FullImage"));
    m_fullImage->Image()->Create(kFullViewWidth, kYarnBandRows);
    m_fullImage->Image()->Fill(0xFFFFFF);
    // The control is sized to exactly the image's size, kFullViewWidth by kYarnBandRows.
    m_fullImage->setFixedSize(kFullViewWidth, kYarnBandRows);
    m_fullImage->SetCoordinationTransfer(true);
    connect(m_fullImage, &TLmGraphicControl::OnMouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint p) { FullImageMouseDown(button, p); });
    connect(m_fullImage, &TLmGraphicControl::OnMouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, QPoint p) { FullImageMouseMove(p); });
    column->addWidget(m_fullImage);
    m_fullScroll = new QScrollBar(Qt::Horizontal, views);
    m_fullScroll->setObjectName(QStringLiteral("FullScrollBar"));
    m_fullScroll->setFixedWidth(kFullViewWidth);
    // The full view's scroll bar starts disabled. Its value drives RenderFullView.
    m_fullScroll->setEnabled(false);
    connect(m_fullScroll, &QScrollBar::valueChanged, this, &TYarnDesignForm::RenderFullView);
    column->addWidget(m_fullScroll);
    return views;
}

void TYarnDesignForm::SetTexts()
{
    setWindowTitle(Text(TextCaption, "Yarn Design"));
    // Labels without a member are looked up by the object names given in the Build functions.
    auto label = [this](const char *name) { return findChild<QLabel *>(QString::fromLatin1(name)); };
    SetCaption(label("lbYarnNumber"), m_texts, TextPlies);
    SetCaption(label("lbCount"), m_texts, TextTotalCount);
    SetCaption(label("lbLength"), m_texts, TextLength);
    SetCaption(label("lbHairLength"), m_texts, TextHairLength);
    SetCaption(label("lbHairDensity"), m_texts, TextHairDensity);
    SetCaption(label("lbFullView"), m_texts, TextFullView);
    SetCaption(m_sbCountUnit, m_texts, TextUnit);
    SetCaption(m_sbSameUnit, m_texts, TextUnit);
    SetCaption(m_cbSameUnit, m_texts, TextSame);
    SetCaption(m_cbHair, m_texts, TextHair);
    SetCaption(m_makeButton, m_texts, TextMake);
    SetCaption(m_sbDyedYarn, m_texts, TextDyed);
    SetCaption(m_sbFile, m_texts, TextFile);
    SetCaption(m_sbErase, m_texts, TextErase);
    SetCaption(m_sbGrid, m_texts, TextGrid);
    SetCaption(m_sbWindow, m_texts, TextWindow);
    SetCaption(m_sbMove, m_texts, TextMove);
    SetCaption(m_sbCopy, m_texts, TextCopy);
    SetCaption(m_sbUndo, m_texts, TextUndo);
    SetCaption(m_sbRepeat, m_texts, TextRepeat);
    SetCaption(m_sbFancyThickMeasure, m_texts, TextFancyMeasure);
    SetCaption(m_sbFThick, m_texts, TextMeasure);
    SetHint(m_sbFThick, m_texts, TextThickness);
    SetCaption(m_sbFWidth, m_texts, TextMeasure);
    SetHint(m_sbFWidth, m_texts, TextRepeatLength);
    SetCaption(m_sbYarnPrint, m_texts, TextPrint);
    SetCaption(m_cbFancy, m_texts, TextFancy);
    SetCaption(m_cbLeaveFancy, m_texts, TextLeaveFancy);
    SetCaption(m_cbSuper, m_texts, TextSuper);
    SetHint(m_spPenWidth, m_texts, TextPenWidth);
    SetHint(m_sbPenColor, m_texts, TextPenColor);
    // The menu actions are found by object name, and each caption is set only when its action is
    // found.
    if (QAction *a = findChild<QAction *>(QStringLiteral("miRectangle")))
        SetCaption(a, m_texts, TextRectangle);
    if (QAction *a = findChild<QAction *>(QStringLiteral("miOff")))
        SetCaption(a, m_texts, TextOff);
}

void TYarnDesignForm::ConnectMain()
{
    // When the main window has a Yarn Maker action, it is enabled and toggles this window; with no
    // such action nothing is hooked.
    if (QAction *item = m_main.findChild<QAction *>(QStringLiteral("mYarnMaker"))) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, &TYarnDesignForm::ToggleWindow);
    }
    if (QMenu *window = m_main.findChild<QMenu *>(QStringLiteral("mWindow"))) {
        // Each time the Window menu opens, the item's check mark is refreshed to show whether the
        // sub-window is visible and not minimised.
        connect(window, &QMenu::aboutToShow, this, [this] {
            if (QAction *item = m_main.findChild<QAction *>(QStringLiteral("mYarnMaker")))
                item->setChecked(m_subWindow->isVisible() && !m_subWindow->isMinimized());
        });
    }
}

void TYarnDesignForm::ToggleWindow()
{
    QMdiArea *area = m_main.MdiArea();
    // A click hides the window only when it is visible, not minimised and the active sub-window;
    // in every other case it is brought forward.
    const bool shownOnTop
        = m_subWindow->isVisible() && !m_subWindow->isMinimized() && area->activeSubWindow() == m_subWindow;
    if (shownOnTop) {
        m_subWindow->hide();
        return;
    }
    // A minimised sub-window is restored with showNormal; otherwise a plain show is enough.
    if (m_subWindow->isMinimized())
        m_subWindow->showNormal();
    else
        m_subWindow->show();
    // Inside the main window's client area: centred the first time when no place was kept.
    const QSize client = area->viewport()->size();
    QPoint at = m_subWindow->pos();
    if (m_centreOnShow)
        at = QPoint((client.width() - m_subWindow->width()) / 2, (client.height() - m_subWindow->height()) / 2);
    m_centreOnShow = false;
    // The clamp keeps the window's top-left within the client area, leaving at least 100 pixels
    // across and 50 down visible. For example, x = 1150 in a 1200-wide client becomes 1100.
    // std::max(0, ...) stops the upper bound from dropping below 0 in a tiny client.
    at.setX(std::clamp(at.x(), 0, std::max(0, client.width() - 100)));
    at.setY(std::clamp(at.y(), 0, std::max(0, client.height() - 50)));
    m_subWindow->move(at);
    // The form itself is shown as well as its sub-window.
    show();
    area->setActiveSubWindow(m_subWindow);
    m_subWindow->raise();
    m_makeButton->setFocus();
    // The palette window's choice is reset each time the window comes forward.
    ResetPaletteSelection();
}

void TYarnDesignForm::ResetPaletteSelection()
{
    TPaletteForm *palette = PaletteWindow(m_context);
    if (!palette)
        return;
    // Shown for the reset and hidden again, unless the user had it open.
    const bool wasShown = palette->isVisible();
    palette->show();
    // SetShownPalette(nullptr) is called only when the shown palette is not the working one,
    // compared by address.
    if (&palette->ShownPalette() != &palette->WorkingPalette())
        palette->SetShownPalette(nullptr);
    palette->ClosePanel();
    // The choice index and the palette control's cursor are both set to 1.
    palette->SetChoiceIndex(1);
    palette->PaletteControl()->SetCursorIndex(1);
    if (!wasShown)
        palette->hide();
}

void TYarnDesignForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The views are refreshed each time the form is shown.
    RefreshViews();
}

void TYarnDesignForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hiding also hides the yarn table window, but only when it is visible and its ClientOwner is
    // this form, so a table opened for another window stays up.
    auto *table = m_main.findChild<TYarnTableForm *>();
    if (table && table->isVisible() && table->ClientOwner() == this)
        table->hide();
}

void TYarnDesignForm::ReadPlacement()
{
    IniFile ini(m_context.DataFile(QStringLiteral("YarnDesign.ini")));
    // A missing entry reads as -1. When either value is negative, the window is centred on its
    // first show instead of being moved.
    const int left = ini.ReadInteger(QStringLiteral("Form"), QStringLiteral("Left"), -1);
    const int top = ini.ReadInteger(QStringLiteral("Form"), QStringLiteral("Top"), -1);
    if (left >= 0 && top >= 0)
        m_subWindow->move(left, top);
    else
        m_centreOnShow = true;
}

void TYarnDesignForm::WritePlacement()
{
    if (!m_subWindow)
        return;
    IniFile ini(m_context.DataFile(QStringLiteral("YarnDesign.ini")));
    const QPoint at = m_subWindow->pos();
    // A negative coordinate is saved as 10, because ReadPlacement treats negatives as missing and
    // would centre the window instead of restoring a place.
    ini.WriteInteger(QStringLiteral("Form"), QStringLiteral("Left"), at.x() < 0 ? 10 : at.x());
    ini.WriteInteger(QStringLiteral("Form"), QStringLiteral("Top"), at.y() < 0 ? 10 : at.y());
    // Nothing reaches the file until Save is called.
    ini.Save();
}

} // namespace wc
