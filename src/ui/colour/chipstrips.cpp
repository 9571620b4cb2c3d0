/*
 * Builds the grid of headings, scissors chips and chip labels for the colour library pages, and
 * shows one colour with its text on a chip. BuildChipStrips records the widgets it makes, all
 * parented to `view`, in the caller's ChipStrips, so later code reaches them by strip and place.
 * ShowChip is then called for each place to be shown.
 */
#include "colour/chipstrips.h"

#include "colour/qtcolour.h"
#include "imaging/lmshape.h"

#include <QGridLayout>
#include <QLabel>

namespace wc {

QGridLayout *BuildChipStrips(QWidget *view, ChipStrips *strips, const QString &chipPrefix,
                             const QString &labelPrefix,
                             const std::function<void(int strip, int place, TLmShape *chip)> &made)
{
    auto *grid = new QGridLayout;
    for (int k = 0; k < ChipStrips::kStrips; ++k) {
        auto *heading = new QLabel(view);
        heading->setObjectName(QStringLiteral("lbStrip%1").arg(k));
        strips->headings[size_t(k)] = heading;
        // Each strip takes two grid rows: its heading spans both in column 0, chips sit in row 2k
        // and labels in row 2k + 1, in columns 1 to 7. Example: strip 2 puts chips in row 4 and
        // labels in row 5.
        grid->addWidget(heading, 2 * k, 0, 2, 1);
        for (int j = 0; j < ChipStrips::kPlaces; ++j) {
            auto *chip = new TLmShape(view);
            chip->setObjectName(chipPrefix + QStringLiteral("%1_%2").arg(k).arg(j));
            chip->SetShape(TLmShapeType::lmstScissors);
            chip->setFixedSize(65, 65);
            auto *label = new QLabel(view);
            label->setObjectName(labelPrefix + QStringLiteral("%1_%2").arg(k).arg(j));
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            label->setFixedWidth(90);
            strips->chips[size_t(k)][size_t(j)] = chip;
            strips->labels[size_t(k)][size_t(j)] = label;
            grid->addWidget(chip, 2 * k, j + 1, Qt::AlignHCenter);
            grid->addWidget(label, 2 * k + 1, j + 1, Qt::AlignHCenter);
            // The callback runs after the chip and its label are stored, so it may rely on the
            // strips being filled up to this place.
            made(k, j, chip);
        }
    }
    return grid;
}

void ShowChip(TLmShape *chip, QLabel *label, const RGBQuad &colour, const QString &text, bool marked)
{
    const TColor own = RGB2TColor(colour.red, colour.green, colour.blue);
    const TColor outline = marked ? TColorToBW(own) : own;
    chip->SetBrush(QBrush(ToQColor(colour)));
    // TColor holds red in its low byte, green in the next and blue in the third; they are unpacked
    // here. A marked chip gets a 2-pixel outline, the others 1.
    chip->SetPen(
        QPen(QColor(int(outline & 0xFF), int((outline >> 8) & 0xFF), int((outline >> 16) & 0xFF)), marked ? 2 : 1));
    // The text is elided to the label's width (fixed at 90), and the full text goes into the
    // chip's hint.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
    label->setStyleSheet(marked ? QStringLiteral("color: red;") : QString());
    chip->SetHint(text);
    // Chips and labels of empty places may have been hidden, so both are shown again here.
    chip->show();
    label->show();
}

} // namespace wc
