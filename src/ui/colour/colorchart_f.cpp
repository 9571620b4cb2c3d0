/*
 * Shows a palette as a grid of rectangle chips, each row headed by a label, with an info line and
 * a Print button. The constructor makes a chip only for cells whose ChartEntry is not negative and
 * keeps them in m_chips by row and cell. Refresh paints their brushes from the palette given to
 * SetPalette. Hovering a chip writes ChartCellInfo into the info label and clicking emits OnChoose
 * with its entry. Both print paths paint the chart as a single page.
 */
#include "colour/colorchart_f.h"

#include "colour/colorchart.h"
#include "colour/libraryprinting.h"
#include "imaging/lmshape.h"
#include "shell/appcontext.h"
#include "shell/showwindow.h"
#include "shell/uitext.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wc {

TColorChartForm::TColorChartForm(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("ColorChartForm"));
    m_texts = context.LoadTexts(QStringLiteral("ColorChart"));
    SetWindowCaption(this, m_texts, TextCaption);
    // An empty caption text falls back to the English title.
    if (windowTitle().isEmpty())
        setWindowTitle(QStringLiteral("Color Chart"));

    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    // Starting all null keeps empty cells null, so Chip gives nullptr for them.
    m_chips.assign(size_t(kChartRows * kChartCells), nullptr);
    for (int r = 0; r < kChartRows; ++r) {
        auto *label = new QLabel(ChartRowLabel(r), this);
        label->setObjectName(QStringLiteral("lbRow%1").arg(r));
        grid->addWidget(label, r, 0);
        for (int c = 1; c <= kChartCells; ++c) {
            // Cells run from 1 because column 0 of the grid holds the row label.
            const int entry = ChartEntry(r, c);
            if (entry < 0)
                continue;
            auto *chip = new TLmShape(this);
            chip->setObjectName(QStringLiteral("shChip%1_%2").arg(r).arg(c));
            chip->SetShape(TLmShapeType::lmstRectangle);
            chip->setFixedSize(42, 36);
            SetHint(chip, m_texts, TextChipHint);
            // The palette is checked at each hover, since chips exist before any palette is set;
            // entry is captured by value.
            connect(chip, &TLmGraphicControl::OnMouseMove, this, [this, entry] {
                if (m_palette)
                    m_lbInfo->setText(ChartCellInfo(entry, m_palette->GetColorData(entry), m_context.Colours()));
            });
            connect(chip, &TLmGraphicControl::OnClick, this, [this, entry] { Q_EMIT OnChoose(entry); });
            grid->addWidget(chip, r, c);
            // Example: with 16 cells a row, row 2 cell 1 goes to index 2 * 16 + 1 - 1 = 32.
            m_chips[size_t(r * kChartCells + c - 1)] = chip;
        }
    }
    m_lbInfo = new QLabel(this);
    m_lbInfo->setObjectName(QStringLiteral("lbInfo"));
    m_btPrint = new QPushButton(TextOr(m_texts, TextPrint, "Print"), this);
    m_btPrint->setObjectName(QStringLiteral("btPrint"));
    connect(m_btPrint, &QPushButton::clicked, this, &TColorChartForm::Print);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_lbInfo, 1);
    bottom->addWidget(m_btPrint);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    context.ApplyUiFont(this);
    setGeometry(40, 80, 900, 740);
}

void TColorChartForm::SetPalette(const TPalette *palette)
{
    m_palette = palette;
    Refresh();
}

void TColorChartForm::Refresh()
{
    for (int r = 0; r < kChartRows; ++r)
        for (int c = 1; c <= kChartCells; ++c)
            if (TLmShape *chip = Chip(r, c)) {
                // Without a palette each chip gets a value-initialised RGBQuad.
                const RGBQuad rgb = m_palette ? m_palette->GetColorData(ChartEntry(r, c)).rgb : RGBQuad {};
                chip->SetBrush(QBrush(QColor(rgb.red, rgb.green, rgb.blue)));
            }
}

void TColorChartForm::ShowWindow()
{
    // Refreshing first makes the chips match palette changes made while the window was hidden.
    Refresh();
    ShowInPlace(this);
}

TLmShape *TColorChartForm::Chip(int row, int cell) const
{
    // A row or cell out of range gives nullptr, as an empty cell does.
    if (row < 0 || row >= kChartRows || cell < 1 || cell > kChartCells)
        return nullptr;
    return m_chips[size_t(row * kChartCells + cell - 1)];
}

QString TColorChartForm::InfoText() const
{
    return m_lbInfo->text();
}

bool TColorChartForm::PrintTo(QPrinter &printer)
{
    // Without a palette nothing is printed and false is returned; the page count is always 1.
    if (!m_palette)
        return false;
    const TPalette &palette = *m_palette;
    return PaintLibraryPages(
        printer, [](const QSize &) { return 1; },
        [&palette](QPainter &painter, const QSize &pageSize, int) {
            PaintColorChartPage(painter, pageSize, palette);
        });
}

void TColorChartForm::Print()
{
    if (!m_palette)
        return;
    const TPalette &palette = *m_palette;
    // The palette is captured by reference; it is used only while RunLibraryPrint runs. Any
    // failure is reported to the user.
    if (!RunLibraryPrint(
            this, LibraryPrintMode::Print, 1, QString::fromLatin1(kChartDocumentTitle),
            [](const QSize &) { return 1; },
            [&palette](QPainter &painter, const QSize &pageSize, int) {
                PaintColorChartPage(painter, pageSize, palette);
            }))
        m_context.Msg().Error(TextOr(m_texts, TextPrintFailed, "The colour chart could not be printed."));
}

void TColorChartForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // OnClose follows the base handling of the close.
    Q_EMIT OnClose();
}

} // namespace wc
