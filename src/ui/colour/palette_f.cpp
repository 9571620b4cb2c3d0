/*
 * Builds and runs the palette window: the palette control, the foreground, background and cursor
 * chips, the panel and dialog buttons, and a stack of panels. The window owns the working palette
 * and shows it, or another window's palette, through m_shown. Entry changes pass through the
 * palette control, whose signals come back to ChoiceChanged, ColourChanged and ShowCursor. Those
 * refresh the chips, chart and library panel and re-emit the window's own signals. Edits from
 * other windows go through StoreColor, which snapshots for undo before writing. Methods that
 * replace many colours close the open panel first, and empty the undo list where remembered
 * entries now hold other colours.
 */
#include "colour/palette_f.h"

#include "colour/colorchart_f.h"
#include "colour/dib256s.h"
#include "colour/lmcmy.h"
#include "colour/lmhls.h"
#include "colour/palettelibrary.h"
#include "colour/palfilemanager_f.h"
#include "colour/qtcolour.h"
#include "colour/usercolor_f.h"
#include "imaging/kshape.h"
#include "imaging/lmshape.h"
#include "shell/appcontext.h"
#include "shell/main_f.h"
#include "shell/showwindow.h"
#include "shell/uitext.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace wc {

namespace {

// The palette control of the window: 7 columns and 4 rows of 24-pixel squares, inner margin 2.
constexpr int kColumns = 7;
constexpr int kRows = 4;
constexpr int kSquare = 24;

// Entries of the "Common" section the window shows.
enum CommonText { CommonOk = 0, CommonCancel = 1 };

} // namespace

// Only a direct child of the main window is found, so a palette form parented elsewhere is missed.
// With no main window the result is nullptr.
TPaletteForm *PaletteWindow(AppContext &context)
{
    QWidget *main = context.Main();
    return main ? main->findChild<TPaletteForm *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QColor PickPaletteColour(AppContext &context)
{
    TPaletteForm *palette = PaletteWindow(context);
    // The default invalid QColor covers both a missing window and a pick that did not end with OK.
    if (!palette || !palette->PickColor())
        return {};
    return ToQColor(palette->ForegroundRGB());
}

TPaletteForm::TPaletteForm(AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context),
      m_working(std::make_unique<TPalette>(StartPalette(context.DataFile(QStringLiteral("color/Textile.fcr")))))
{
    setObjectName(QStringLiteral("PaletteForm"));
    // m_shown is set to the working palette before the controls are built and before the control
    // is given the palette below.
    m_shown = m_working.get();
    m_texts = context.LoadTexts(QStringLiteral("Palette"));
    BuildControls();
    // SetTexts must follow BuildControls: it writes into buttons and chips that BuildControls
    // creates, including the CMY and HLS panel chips and the library buttons.
    SetTexts();
    context.ApplyUiFont(this);
    m_control->SetPalette(m_shown);
    ShowChips();
    // Fills the cursor chip for the control's current cursor entry; this also emits
    // OnCursorChange.
    ShowCursor(m_control->CursorIndex());

    // The chart is made only after the controls and their connections. SetShownPalette, SetPalette
    // and ColourChanged use m_chart without a null test.
    m_chart = new TColorChartForm(context, this);
    m_chart->SetPalette(m_shown);
    connect(m_chart, &TColorChartForm::OnChoose, this, &TPaletteForm::SetChoiceIndex);
    connect(m_chart, &TColorChartForm::OnClose, this, [this] {
        // Closing the chart releases the Chart button.
        if (m_panel == Panel::Chart)
            TogglePanel(Panel::Chart);
    });
}

TPaletteForm::~TPaletteForm() = default;

QString TPaletteForm::Text(int n, const char *fallback) const
{
    return TextOr(m_texts, n, fallback);
}

void TPaletteForm::BuildControls()
{
    m_control = new TDIB256Palette(this);
    m_control->setObjectName(QStringLiteral("dpPalette"));
    m_control->SetXSquares(kColumns);
    m_control->SetYSquares(kRows);
    m_control->SetTab(2);
    // Height is rows times the square size, 4 × 24 = 96. Width is 7 × 24 = 168 plus 16, giving
    // 184.
    m_control->setFixedSize(16 + kColumns * kSquare, kRows * kSquare);

    m_shBackground = new TLmShape(this);
    m_shBackground->setObjectName(QStringLiteral("shBackground"));
    m_shBackground->SetShape(TLmShapeType::lmstRectangle);
    m_shBackground->setFixedSize(50, 20);
    m_shForeground = new TKShape(this);
    m_shForeground->setObjectName(QStringLiteral("shForeground"));
    m_shForeground->setFixedSize(50, 40);
    m_shCursor = new TKShape(this);
    m_shCursor->setObjectName(QStringLiteral("shCursor"));
    m_shCursor->setFixedSize(50, 20);

    auto *chips = new QVBoxLayout;
    chips->addWidget(m_shForeground);
    chips->addWidget(m_shBackground);
    chips->addWidget(m_shCursor);
    chips->addStretch();

    // The panel buttons: at most one down.
    m_panelButtons = new QButtonGroup(this);
    // Non-exclusive so the checked button can be clicked up again, which an exclusive group does
    // not allow. TogglePanel itself keeps at most one button checked.
    m_panelButtons->setExclusive(false);
    auto *buttons = new QHBoxLayout;
    const struct
    {
        const char *name;
        Panel panel;
    } kButtons[] = {{"sbCMY", Panel::Cmy},
                    {"sbHLS", Panel::Hls},
                    {"sbLibrary", Panel::Library},
                    {"sbFile", Panel::File},
                    {"sbChart", Panel::Chart}};
    for (const auto &b : kButtons) {
        auto *button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setCheckable(true);
        // Each button's group id is its Panel value, so idClicked maps straight back to a Panel,
        // and SetTexts and TogglePanel can find a button by its panel.
        m_panelButtons->addButton(button, int(b.panel));
        buttons->addWidget(button);
    }
    connect(m_panelButtons, &QButtonGroup::idClicked, this, [this](int id) { TogglePanel(Panel(id)); });
    m_btUndo = new QPushButton(this);
    m_btUndo->setObjectName(QStringLiteral("btUndo"));
    m_btUndo->setEnabled(false);
    connect(m_btUndo, &QPushButton::clicked, this, &TPaletteForm::Undo);
    buttons->addWidget(m_btUndo);
    buttons->addStretch();
    m_btOK = new QPushButton(this);
    m_btOK->setObjectName(QStringLiteral("btOK"));
    m_btOK->setDefault(true);
    connect(m_btOK, &QPushButton::clicked, this, &QDialog::accept);
    m_btCancel = new QPushButton(this);
    m_btCancel->setObjectName(QStringLiteral("btCancel"));
    connect(m_btCancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_btOK);
    buttons->addWidget(m_btCancel);

    m_sbExit = new QPushButton(this);
    m_sbExit->setObjectName(QStringLiteral("sbExit"));
    m_sbExit->setFixedHeight(8);
    m_sbExit->setVisible(false);
    connect(m_sbExit, &QPushButton::clicked, this, &TPaletteForm::ClosePanel);
    m_panels = new QStackedWidget(this);
    m_panels->setObjectName(QStringLiteral("pnPanels"));
    // Stack page 0 is empty, and pages 1 to 3 follow the Panel values Cmy, Hls and Library.
    // TogglePanel passes int(wanted) as the page index, so this add order must stay matched to the
    // enum.
    m_panels->addWidget(new QWidget(this));
    m_panels->addWidget(BuildCmyPanel());
    m_panels->addWidget(BuildHlsPanel());
    m_libraryPanel = new TPaletteLibraryPanel(m_context, *this, this);
    m_panels->addWidget(m_libraryPanel);
    // The stack and the exit strip start hidden because no panel is open.
    m_panels->setVisible(false);

    auto *top = new QHBoxLayout;
    top->addWidget(m_control);
    top->addLayout(chips);
    auto *layout = new QVBoxLayout(this);
    // With SetFixedSize the dialog resizes to its contents each time the panels are shown or
    // hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(m_sbExit);
    layout->addWidget(m_panels);

    connect(m_control, &TDIB256Palette::OnChoiceChange, this, &TPaletteForm::ChoiceChanged);
    connect(m_control, &TDIB256Palette::OnColorChange, this, &TPaletteForm::ColourChanged);
    connect(m_control, &TDIB256Palette::OnCursorChange, this, &TPaletteForm::ShowCursor);
    connect(m_control, &TDIB256Palette::OnUseColorChange, this, [this] { ShowChips(); });
    connect(m_control, &TDIB256Palette::OnDblClick, this, &QDialog::accept);
    connect(m_control, &TDIB256Palette::OnDropColors, this,
            [this](int entry, const QMimeData *data) { DropUserColors(entry, data); });
    // Clicking the background chip makes entry 1 the chosen entry, and moving over it puts the
    // cursor on entry 1.
    connect(m_shBackground, &TLmGraphicControl::OnClick, this, [this] { SetChoiceIndex(1); });
    connect(m_shBackground, &TLmGraphicControl::OnMouseMove, this, [this] { m_control->SetCursorIndex(1); });
}

void TPaletteForm::SetTexts()
{
    SetWindowCaption(this, m_texts, TextCaption);
    // Falls back to a fixed title when the language section gives no caption.
    if (windowTitle().isEmpty())
        setWindowTitle(QStringLiteral("Palette"));
    const TStringTable common = m_context.LoadTexts(QStringLiteral("Common"));
    const struct
    {
        int id;
        int text;
        const char *fallback;
    } kButtons[] = {{int(Panel::Cmy), TextCmy, "CMY"},
                    {int(Panel::Hls), TextHls, "HLS"},
                    {int(Panel::Library), TextLibrary, "Library"},
                    {int(Panel::File), TextFile, "File"},
                    {int(Panel::Chart), TextChart, "Chart"}};
    // Every id here was added to the group in BuildControls, so button() finds each one.
    for (const auto &b : kButtons)
        m_panelButtons->button(b.id)->setText(Text(b.text, b.fallback));
    m_btUndo->setText(Text(TextUndo, "Undo"));
    m_btOK->setText(TextOr(common, CommonOk, "OK"));
    m_btCancel->setText(TextOr(common, CommonCancel, "Cancel"));
    m_btToLibrary->setText(Text(TextToLibrary, "To Color in Library"));
    m_btToPantone->setText(Text(TextToPantone, "to PT code"));
    SetHint(m_shBackground, m_texts, TextBackgroundHint);
    SetHint(m_shForeground, m_texts, TextForegroundHint);
    SetHint(m_shCursor, m_texts, TextCursorHint);
    SetHint(m_sbExit, m_texts, TextExitHint);
    SetHint(m_control, m_texts, TextPaletteHint);
    // These chips come from BuildCmyPanel and BuildHlsPanel, both run inside BuildControls.
    for (TLmShape *origin : {m_shCmyOrigin, m_shHlsOrigin})
        SetHint(origin, m_texts, TextOriginHint);
    for (TLmShape *shown : {m_shCmyNew, m_shHlsNew})
        SetHint(shown, m_texts, TextNewColorHint);
}

bool TPaletteForm::PickColor(const std::optional<QPoint> &at)
{
    if (at)
        move(*at);
    // exec runs a local event loop until done is reached through OK, Cancel, a double-click in the
    // palette or the title-bar close.
    return exec() == QDialog::Accepted;
}

void TPaletteForm::done(int result)
{
    // OnClose is emitted for every result, after QDialog::done has hidden the window.
    QDialog::done(result);
    Q_EMIT OnClose();
}

void TPaletteForm::closeEvent(QCloseEvent *event)
{
    // The title-bar button hides the window (as Cancel) and keeps everything it holds.
    QDialog::closeEvent(event);
}

void TPaletteForm::SetShownPalette(TPalette *palette)
{
    // Closing the panel first runs LoadPanel through TogglePanel, which resets m_panelChanged
    // before the palette is swapped.
    ClosePanel();
    // nullptr switches back to the working palette, so m_shown stays non-null after construction.
    m_shown = palette ? palette : m_working.get();
    m_undo.Clear();
    m_btUndo->setEnabled(false);
    m_control->SetPalette(m_shown);
    m_chart->SetPalette(m_shown);
    m_libraryPanel->PaletteChanged();
    ShowChips();
}

void TPaletteForm::SetPalette(const TPalette &palette)
{
    ClosePanel();
    // Copies into the palette shown. The control already points at m_shown, so it only needs a
    // repaint.
    m_shown->SetPalette(palette);
    m_control->update();
    m_chart->Refresh();
    m_libraryPanel->PaletteChanged();
    ShowChips();
    // Reports the chosen entry, since its colour may now differ.
    Q_EMIT OnColorChange(ChoiceIndex());
}

void TPaletteForm::TakeFileColours(const TPalette &file, bool merge)
{
    ClosePanel();
    if (merge) {
        MergePalette(*m_shown, file);
    } else {
        // Replace mode copies all kSize entries one by one.
        for (int i = 0; i < TPalette::kSize; ++i)
            m_shown->SetColorData(i, file.GetColorData(i));
    }
    m_undo.Clear();
    m_btUndo->setEnabled(false);
    m_control->update();
    m_chart->Refresh();
    m_libraryPanel->PaletteChanged();
    ShowChips();
    // The cursor entry may now hold another colour, so its chip is redrawn too.
    ShowCursor(m_control->CursorIndex());
    Q_EMIT OnColorChange(ChoiceIndex());
}

TPFMForm *TPaletteForm::FileManager()
{
    // Made on first use as a child of this window, so it lives until the palette window is
    // destroyed.
    if (!m_fileManager)
        m_fileManager = new TPFMForm(m_context, *this, this);
    return m_fileManager;
}

void TPaletteForm::PresetBackground(const RGBQuad &colour)
{
    // Writes through the control directly; no undo snapshot is taken and no panel is reloaded
    // here.
    m_control->SetNormal(1, colour.red, colour.green, colour.blue);
}

int TPaletteForm::ChoiceIndex() const
{
    return m_control->ChoiceIndex();
}

void TPaletteForm::SetChoiceIndex(int entry)
{
    m_control->SetChoiceIndex(entry);
}

const TColorData &TPaletteForm::ForegroundData() const
{
    return m_control->ForegroundData();
}

const TColorData &TPaletteForm::BackgroundData() const
{
    return m_control->BackgroundData();
}

void TPaletteForm::ShowChips()
{
    m_shBackground->SetBrush(QBrush(ToQColor(BackgroundRGB())));
    m_shForeground->SetBrush(QBrush(ToQColor(ForegroundRGB())));
    // The chips show entry numbers minus one, so entry 1 (the background) reads 0 and a chosen
    // entry 5 reads 4.
    m_shForeground->SetText(QString::number(ChoiceIndex() - 1));
    m_shForeground->SetText1(QString::number(m_control->UseColor() - 1));
}

void TPaletteForm::ShowCursor(int entry)
{
    m_shCursor->SetBrush(QBrush(ToQColor(m_shown->GetColorData(entry).rgb)));
    m_shCursor->SetText(QString::number(entry - 1));
    Q_EMIT OnCursorChange(entry);
}

void TPaletteForm::ChoiceChanged(int entry)
{
    ShowChips();
    // A new choice reloads the open CMY or HLS panel. That resets m_panelChanged, so the next edit
    // snapshots the newly chosen entry.
    LoadPanel();
    m_libraryPanel->ChoiceChanged();
    Q_EMIT OnChoiceChange(entry);
}

void TPaletteForm::ColourChanged(int entry)
{
    ShowChips();
    // The chart is refreshed only while it is visible.
    if (m_chart->isVisible())
        m_chart->Refresh();
    m_libraryPanel->PaletteChanged();
    // The cursor chip is redrawn only when the changed entry is the one under the cursor.
    if (entry == m_control->CursorIndex())
        ShowCursor(entry);
    Q_EMIT OnColorChange(entry);
}

void TPaletteForm::Snapshot(int entry)
{
    m_undo.Snapshot(*m_shown, entry);
    m_btUndo->setEnabled(CanUndo());
}

void TPaletteForm::Undo()
{
    // The callback gets the entry the undo restored. If that entry is already chosen, the change
    // path refreshes the chips and signals; otherwise it is made the chosen entry. LoadPanel then
    // shows the restored colour in an open panel either way.
    m_undo.Undo(*m_shown, [this](int entry) {
        m_control->update();
        if (entry == ChoiceIndex())
            ColourChanged(entry);
        else
            SetChoiceIndex(entry);
        LoadPanel();
    });
    m_btUndo->setEnabled(CanUndo());
}

void TPaletteForm::StoreColor(int entry, const TColorData &color)
{
    // Out-of-range entries return before any snapshot, leaving the undo list untouched.
    if (entry < 0 || entry >= TPalette::kSize)
        return;
    Snapshot(entry);
    m_control->SetColorData(entry, color);
    // When the stored entry is the chosen one, the open panel reloads so its origin and values
    // match the new colour.
    if (entry == ChoiceIndex())
        LoadPanel();
}

void TPaletteForm::SetLibraryPath(const QString &path)
{
    m_libraryPanel->SetLibraryPath(path);
}

QString TPaletteForm::NearestPantoneCode(int32_t colour) const
{
    return m_libraryPanel->NearestPantoneCode(colour);
}

int TPaletteForm::DropUserColors(int entry, const QMimeData *data)
{
    std::string path;
    std::vector<TUserColorEntry> entries;
    // A drag that cannot be read stores nothing and returns 0.
    if (!ReadUserColorDrag(data, &path, &entries))
        return 0;
    int stored = 0;
    for (const TUserColorEntry &e : entries) {
        // Stops once the next entry would pass PaletteGrid::kLastEntry. For example, dropping five
        // colours at kLastEntry - 1 stores two.
        if (entry + stored > PaletteGrid::kLastEntry)
            break;
        // Each colour goes through StoreColor, so each written entry gets its own undo snapshot.
        StoreColor(entry + stored, PaletteUserColor(e, path));
        ++stored;
    }
    return stored;
}

} // namespace wc
