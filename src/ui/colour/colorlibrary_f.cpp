/*
 * The colour library window, with three stacked pages: a guide table of palette entries 1 to 251,
 * a printer page showing one group's sub-pages by steps, and an LM page of five chip strips shared
 * by the Standard and Textile libraries. SetMode picks the page and caption, and Refresh draws
 * whichever page the mode selects. The navigation buttons, page field and scroll bar go through
 * Move, SetGroup, SetPosition and GoToPage, which clamp their target and redraw. A double-clicked
 * printer cell or a clicked chip goes to Store, which writes the colour into the link's selected
 * entry and closes the window.
 */
#include "colour/colorlibrary_f.h"

#include "colour/colourpickers.h"
#include "colour/pickerparts.h"
#include "colour/qtcolour.h"
#include "imaging/lmshape.h"
#include "shell/appcontext.h"
#include "shell/showwindow.h"
#include "shell/uitext.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace wc {

namespace {

// The pages of the window's stack.
enum Page { GuidePage = 0, PrinterPage = 1, LmPage = 2 };

// Column widths for the first seven guide columns; the eighth, RGB, keeps the default width.
constexpr int kGuideRowHeight = 24;
constexpr int kGuideColumnWidths[] = {40, 60, 140, 315, 88, 88, 80};
// The guide lists entries 1 to kLastEntry, one table row each at row entry - 1.
constexpr int kLastEntry = 251;

QColor ScreenColour(TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Items are enabled and selectable but carry no editable flag.
QTableWidgetItem *Item(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

TColorLibraryForm::TColorLibraryForm(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("ColorLibraryForm"));
    m_texts = context.LoadTexts(QStringLiteral("ColorLibrary"));
    // The order of addWidget must match the Page enum: guide 0, printer 1, LM 2.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(BuildGuide());
    m_pages->addWidget(BuildPrinter());
    m_pages->addWidget(BuildLm());
    m_navigation = new QWidget(this);
    auto *row = new QHBoxLayout(m_navigation);
    row->setContentsMargins(0, 0, 0, 0);
    BuildNavigation(m_navigation, row);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_navigation);
    // SetTexts needs both tables and the lbPage label, so it runs after the pages and navigation
    // exist.
    SetTexts();
    context.ApplyUiFont(this);
    // The step numbers of a hue page fit their narrow columns.
    QFont small = m_sgPrinter->font();
    small.setPixelSize(10);
    m_sgPrinter->setFont(small);
    setGeometry(40, 80, 940, 640);
    SetMode(LibraryMode::Guide);
}

QString TColorLibraryForm::Text(int n, const char *fallback) const
{
    return TextOr(m_texts, n, fallback);
}

QWidget *TColorLibraryForm::BuildGuide()
{
    // One row per entry and eight columns, matching the header labels set in SetTexts.
    m_sgGuide = new QTableWidget(kLastEntry, 8, this);
    m_sgGuide->setObjectName(QStringLiteral("sgGuide"));
    m_sgGuide->verticalHeader()->hide();
    m_sgGuide->verticalHeader()->setDefaultSectionSize(kGuideRowHeight);
    for (int c = 0; c < int(std::size(kGuideColumnWidths)); ++c)
        m_sgGuide->setColumnWidth(c, kGuideColumnWidths[c]);
    m_sgGuide->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sgGuide->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sgGuide->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return m_sgGuide;
}

QWidget *TColorLibraryForm::BuildPrinter()
{
    m_sgPrinter = new QTableWidget(this);
    m_sgPrinter->setObjectName(QStringLiteral("sgPrinter"));
    m_sgPrinter->horizontalHeader()->hide();
    m_sgPrinter->verticalHeader()->hide();
    // 37 columns of a hue page fit the window.
    for (QHeaderView *header : {m_sgPrinter->horizontalHeader(), m_sgPrinter->verticalHeader()}) {
        header->setMinimumSectionSize(16);
        header->setDefaultSectionSize(24);
    }
    m_sgPrinter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sgPrinter->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_sgPrinter, &QTableWidget::cellDoubleClicked, this, &TColorLibraryForm::PrinterCellDoubleClicked);
    return m_sgPrinter;
}

QWidget *TColorLibraryForm::BuildLm()
{
    auto *view = new QWidget(this);
    auto *pages = new QHBoxLayout(view);
    // Each chip's click is connected to ChipClicked with its strip and place captured.
    QGridLayout *strips = BuildChipStrips(
        view, &m_strips, QStringLiteral("shChip"), QStringLiteral("lbChip"), [this](int k, int j, TLmShape *chip) {
            connect(chip, &TLmGraphicControl::OnClick, this, [this, k, j] { ChipClicked(k, j); });
        });
    pages->addLayout(strips, 1);
    m_sbPage = new QScrollBar(Qt::Vertical, view);
    m_sbPage->setObjectName(QStringLiteral("sbPage"));
    // A page step of kStrips makes paging the bar move by a whole view of strips.
    m_sbPage->setPageStep(kStrips);
    connect(m_sbPage, &QScrollBar::valueChanged, this, &TColorLibraryForm::SetPosition);
    pages->addWidget(m_sbPage);
    return view;
}

void TColorLibraryForm::BuildNavigation(QWidget *parent, QHBoxLayout *row)
{
    // LM pages step by five blocks, printer pages by one group.
    const struct
    {
        const char *name;
        const char *caption;
        std::function<int()> target;
    } moves[] = {
        {"btFirstPage", "First Page", [] { return 0; }},
        {"btCenterPage", "Center Page",
         [this] {
             // Center goes to the neutral group on printer pages, otherwise to LmCenterPosition of
             // the block count.
             return m_mode == LibraryMode::Printer ? TPrinterColor::kNeutralGroup : LmCenterPosition(BlockCount());
         }},
        {"btEndPage", "End Page",
         [this] {
             return m_mode == LibraryMode::Printer ? TPrinterColor::kGroups - 1 : LmMaxPosition(BlockCount());
         }},
        {"btBeforePage", "Before Page",
         [this] { return m_mode == LibraryMode::Printer ? m_group - 1 : m_position - kLmViewBlocks; }},
        {"btNextPage", "Next Page",
         [this] { return m_mode == LibraryMode::Printer ? m_group + 1 : m_position + kLmViewBlocks; }},
    };
    for (const auto &m : moves) {
        auto *button = new QPushButton(QString::fromLatin1(m.caption), parent);
        button->setObjectName(QString::fromLatin1(m.name));
        // The target is computed at each click from the current mode, group and position; results
        // out of range are clamped by SetGroup or SetPosition. Example: on group 0, "Before Page"
        // asks for -1 and stays at 0.
        connect(button, &QPushButton::clicked, this, [this, target = m.target] { Move(target()); });
        row->addWidget(button);
    }
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lbPage"));
    row->addWidget(label);
    // The field takes pages 1 to 65535; an entered value goes to GoToPage.
    auto *field = new TPickerField(1, 65535, parent);
    field->setObjectName(QStringLiteral("edPage"));
    field->setMaximumWidth(70);
    connect(field, &TPickerField::ValueEntered, this, &TColorLibraryForm::GoToPage);
    m_edPage = field;
    row->addWidget(field);
    row->addStretch();
}

void TColorLibraryForm::SetTexts()
{
    SetWindowCaption(this, m_texts, TextCaption);
    if (windowTitle().isEmpty())
        setWindowTitle(QStringLiteral("Color Library"));
    // lbPage is kept only as a child of the window, so it is found by its object name.
    if (auto *label = findChild<QLabel *>(QStringLiteral("lbPage")))
        label->setText(Text(TextPage, "Page"));
    // Eight header labels; CMY, HLS and "#" are not taken from the language texts.
    m_sgGuide->setHorizontalHeaderLabels({Text(TextNumber, "No."), Text(TextColor, "Color"), Text(TextKind, "Kind"),
                                          Text(TextCode, "Code"), QStringLiteral("CMY"), QStringLiteral("HLS"),
                                          QStringLiteral("#"), Text(TextRgb, "RGB")});
    m_sgPrinter->setToolTip(Text(TextCellHint, "Double click: put this colour on the palette"));
}

void TColorLibraryForm::SetPalette(const TPalette *palette)
{
    m_palette = palette;
    // The table is filled when it is seen: a drag in a picker changes a colour many times a second.
    if (m_mode == LibraryMode::Guide && isVisible())
        ShowGuide();
}

void TColorLibraryForm::SetMode(LibraryMode mode)
{
    // Modes past Textile are ignored; the caption array is indexed by the mode, in the order
    // Guide, Printer, Standard, Textile.
    if (int(mode) > int(LibraryMode::Textile))
        return;
    const bool changed = mode != m_mode;
    m_mode = mode;
    // Changing the mode returns to the first block and drops the search mark; setting the same
    // mode keeps both, and m_group is kept in either case.
    if (changed) {
        m_position = 0;
        m_foundBlock = m_foundEntry = -1;
    }
    m_pages->setCurrentIndex(mode == LibraryMode::Guide         ? GuidePage
                                 : mode == LibraryMode::Printer ? PrinterPage
                                                                : LmPage);
    // The guide has no pages to step through, so navigation is hidden for it.
    m_navigation->setVisible(mode != LibraryMode::Guide);
    const char *captions[] = {"Color Guide", "Printer Color", "LM Standard", "LM Textile"};
    const QString base = TextOr(m_texts, TextCaption, "Color Library");
    setWindowTitle(base + QStringLiteral(" - ") + QString::fromLatin1(captions[int(mode)]));
    Refresh();
}

void TColorLibraryForm::ShowWindow()
{
    Refresh();
    ShowInPlace(this);
}

void TColorLibraryForm::Refresh()
{
    switch (m_mode) {
    case LibraryMode::Guide:
        ShowGuide();
        break;
    case LibraryMode::Printer:
        ShowPrinterPage();
        break;
    default:
        ShowLmBlocks();
        break;
    }
}

void TColorLibraryForm::ShowGuide()
{
    if (!m_palette)
        return;
    const ColourLibraries &libraries = m_context.Colours();
    // The number column shows the row, entry - 1: entry 1 is labelled 0.
    for (int entry = 1; entry <= kLastEntry; ++entry) {
        const int row = entry - 1;
        const TColorData &c = m_palette->GetColorData(entry);
        const ColorInfoLines info = ColorInformation(c, libraries);
        const CMY cmy = ToCMY(c.rgb.red, c.rgb.green, c.rgb.blue);
        const HlsValue hls = HlsOfColour(c.rgb, 0);
        m_sgGuide->setItem(row, 0, Item(QString::number(row)));
        auto *swatch = Item(QString());
        swatch->setBackground(ToQColor(c.rgb));
        m_sgGuide->setItem(row, 1, swatch);
        m_sgGuide->setItem(row, 2, Item(info.kindName));
        m_sgGuide->setItem(row, 3, Item(info.code.trimmed()));
        m_sgGuide->setItem(row, 4, Item(QStringLiteral("%1-%2-%3").arg(cmy.cyan).arg(cmy.magenta).arg(cmy.yellow)));
        m_sgGuide->setItem(row, 5,
                           Item(QStringLiteral("%1-%2-%3").arg(hls.hue).arg(hls.lightness).arg(hls.saturation)));
        // The "#" column shows the colour's hexadecimal name in capitals, such as #FF8000.
        m_sgGuide->setItem(row, 6, Item(ToQColor(c.rgb).name().toUpper()));
        m_sgGuide->setItem(row, 7,
                           Item(QStringLiteral("%1-%2-%3").arg(c.rgb.red).arg(c.rgb.green).arg(c.rgb.blue)));
    }
    // The selection follows the link's selected entry; an entry outside 1 to 251 clears it.
    if (m_link) {
        const int chosen = m_link->SelectedEntry();
        if (chosen >= 1 && chosen <= kLastEntry)
            m_sgGuide->selectRow(chosen - 1);
        else
            m_sgGuide->clearSelection();
    }
}

void TColorLibraryForm::SetGroup(int group)
{
    // The group is always clamped to 0 .. kGroups - 1 and stored; the page is drawn only in
    // printer mode.
    m_group = std::clamp(group, 0, TPrinterColor::kGroups - 1);
    if (m_mode == LibraryMode::Printer)
        ShowPrinterPage();
}

void TColorLibraryForm::MarkPrinterCell(int group, int subPage, int step)
{
    // The mark is remembered, so the marked cell is selected whenever its group is drawn.
    m_markGroup = group;
    m_markSubPage = subPage;
    m_markStep = step;
    SetGroup(group);
}

void TColorLibraryForm::ShowPrinterPage()
{
    const TPrinterColor &printer = m_context.Colours().Printer();
    const int steps = TPrinterColor::StepCount(m_group);
    const int subPages = TPrinterColor::SubPageCount(m_group);
    // Row 0 and column 0 hold 1-based numbers, so step n of sub-page s sits in cell (s + 1, n +
    // 1).
    m_sgPrinter->clear();
    m_sgPrinter->setColumnCount(steps + 1);
    m_sgPrinter->setRowCount(subPages + 1);
    for (int n = 0; n < steps; ++n)
        m_sgPrinter->setItem(0, n + 1, Item(QString::number(n + 1)));
    for (int s = 0; s < subPages; ++s) {
        m_sgPrinter->setItem(s + 1, 0, Item(QString::number(s + 1)));
        for (int n = 0; n < steps; ++n) {
            auto *cell = Item(QString());
            const RGBQuad c = printer.ColorAt(m_group, s, n);
            cell->setBackground(ToQColor(c));
            // The tooltip names the cell as group-subpage:step, all counted from 1.
            cell->setToolTip(QStringLiteral("%1-%2:%3").arg(m_group + 1).arg(s + 1).arg(n + 1));
            m_sgPrinter->setItem(s + 1, n + 1, cell);
        }
    }
    if (m_markGroup == m_group && m_markSubPage >= 0)
        m_sgPrinter->setCurrentCell(m_markSubPage + 1, m_markStep + 1);
    // The field's signals are blocked while its value is set, so showing a page does not come back
    // as a page request.
    const QSignalBlocker block(m_edPage);
    m_edPage->SetValue(m_group + 1);
}

int TColorLibraryForm::BlockCount() const
{
    const ColourLibraries &libraries = m_context.Colours();
    // Only the two LM modes have blocks; the guide and printer modes give 0.
    return m_mode == LibraryMode::Standard ? libraries.Standard().BlockCount()
        : m_mode == LibraryMode::Textile   ? libraries.Textile().BlockCount()
                                           : 0;
}

// color and code are written only when the current LM library has an entry at this block and
// place; otherwise, in other modes too, false is returned and both are left as they were.
bool TColorLibraryForm::LmColor(int block, int entry, TColorData *color, QString *code) const
{
    const ColourLibraries &libraries = m_context.Colours();
    if (m_mode == LibraryMode::Standard) {
        const TStandardColorEntry *e = libraries.Standard().Search(block, entry);
        if (!e)
            return false;
        *color = LibraryColor(libraries.Standard(), block, entry);
        *code = QString::fromStdString(EntryCode(*e));
        return true;
    }
    if (m_mode == LibraryMode::Textile) {
        const TTextileColorEntry *e = libraries.Textile().Search(block, entry);
        if (!e)
            return false;
        *color = LibraryColor(libraries.Textile(), block, entry);
        *code = QString::fromStdString(EntryCode(*e));
        return true;
    }
    return false;
}

void TColorLibraryForm::ShowLmBlocks()
{
    const int blocks = BlockCount();
    // The position is clamped again because each library has its own block count.
    m_position = std::clamp(m_position, 0, LmMaxPosition(blocks));
    {
        // The bar is set under a signal blocker so its valueChanged does not call SetPosition
        // back.
        const QSignalBlocker block(m_sbPage);
        m_sbPage->setRange(0, LmMaxPosition(blocks));
        m_sbPage->setValue(m_position);
    }
    const auto pageOf = [this](int block) { return LmBlockPage(m_mode, m_context.Colours(), block); };
    for (int k = 0; k < kStrips; ++k) {
        // Strip k shows block m_position + k; past the last block its heading is empty, and any
        // place where LmColor finds no entry is hidden.
        const int block = m_position + k;
        StripLabel(k)->setText(block < blocks ? QStringLiteral("< %1 >").arg(pageOf(block)) : QString());
        for (int j = 0; j < kPlaces; ++j) {
            TLmShape *chip = Chip(k, j);
            QLabel *label = ChipLabel(k, j);
            TColorData c;
            QString code;
            if (!LmColor(block, j, &c, &code)) {
                chip->hide();
                label->hide();
                continue;
            }
            ShowChip(chip, label, c.rgb, code, block == m_foundBlock && j == m_foundEntry);
            // This replaces the hint ShowChip set, adding the click instruction below the code.
            chip->SetHint(code + QLatin1Char('\n') + Text(TextChipHint, "Click: put this colour on the palette"));
        }
    }
    if (blocks > 0) {
        const QSignalBlocker block(m_edPage);
        // The field shows the page of LmPageFieldBlock, while OnFirstPageShown carries the page of
        // the first strip's block.
        m_edPage->SetValue(pageOf(LmPageFieldBlock(m_position, blocks)));
        Q_EMIT OnFirstPageShown(pageOf(m_position));
    } else {
        // With no blocks there is no page to show, so the field is emptied.
        m_edPage->clear();
    }
}

void TColorLibraryForm::Move(int target)
{
    if (m_mode == LibraryMode::Printer)
        SetGroup(target);
    else
        SetPosition(target);
}

void TColorLibraryForm::SetPosition(int position)
{
    // The position is clamped in every mode but drawn only in the LM modes.
    m_position = std::clamp(position, 0, LmMaxPosition(BlockCount()));
    if (m_mode == LibraryMode::Standard || m_mode == LibraryMode::Textile)
        ShowLmBlocks();
}

void TColorLibraryForm::SetSearchResult(int block, int entry)
{
    m_foundBlock = block;
    m_foundEntry = entry;
    // A negative block keeps the position and only sets the mark, which then matches no chip.
    if (block >= 0)
        m_position = LmPositionShowing(block, BlockCount());
    if (m_mode == LibraryMode::Standard || m_mode == LibraryMode::Textile)
        ShowLmBlocks();
}

void TColorLibraryForm::GoToPage(int page)
{
    if (m_mode == LibraryMode::Printer) {
        // Printer pages are counted from 1 in the field and groups from 0.
        SetGroup(page - 1);
        return;
    }
    const ColourLibraries &libraries = m_context.Colours();
    // The page is clamped to 16 bits before SearchPage, and the block it returns becomes a
    // position that shows it.
    const int block = m_mode == LibraryMode::Standard
        ? libraries.Standard().SearchPage(uint16_t(std::clamp(page, 0, 65535)))
        : libraries.Textile().SearchPage(uint16_t(std::clamp(page, 0, 65535)));
    SetPosition(LmPositionShowing(block, BlockCount()));
}

QString TColorLibraryForm::PageFieldText() const
{
    return m_edPage->text();
}

void TColorLibraryForm::Store(const TColorData &color)
{
    // Without a link nothing is stored and the window stays open.
    if (!m_link)
        return;
    m_link->StoreColor(m_link->SelectedEntry(), color);
    close();
}

void TColorLibraryForm::PrinterCellDoubleClicked(int row, int column)
{
    // Row 0 and column 0 are the number headers, and cells past the group's sub-pages or steps are
    // ignored; the rest map to 0-based sub-page and step.
    if (row < 1 || column < 1 || row > TPrinterColor::SubPageCount(m_group)
        || column > TPrinterColor::StepCount(m_group))
        return;
    Store(PrinterColorRecord(m_context.Colours().Printer(), m_group, row - 1, column - 1));
}

void TColorLibraryForm::ChipClicked(int strip, int place)
{
    TColorData c;
    QString code;
    // The block is m_position + strip, as ShowLmBlocks used, so the colour stored is the one the
    // chip shows.
    if (LmColor(m_position + strip, place, &c, &code))
        Store(c);
}

void TColorLibraryForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // OnClose follows the base handling of the close.
    Q_EMIT OnClose();
}

} // namespace wc
