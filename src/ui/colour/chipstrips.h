#pragma once

#include "colour/tclrutil.h"

#include <QString>

#include <array>
#include <functional>

class QGridLayout;
class QLabel;
class QWidget;

namespace wc {

class TLmShape;

// The pages of the colour library windows: five strips, each headed by a label, of seven scissors chips
// with a label under each chip.
struct ChipStrips
{
    static constexpr int kStrips = 5;
    static constexpr int kPlaces = 7;

    std::array<QLabel *, kStrips> headings {};
    std::array<std::array<TLmShape *, kPlaces>, kStrips> chips {};
    std::array<std::array<QLabel *, kPlaces>, kStrips> labels {};
};

// Makes the strips in `view` and lays them out in a grid (headings "lbStrip{k}", chips and labels named
// by the prefixes with "{k}_{j}"); `made` is called for every chip, to connect it.
QGridLayout *BuildChipStrips(QWidget *view, ChipStrips *strips, const QString &chipPrefix,
                             const QString &labelPrefix,
                             const std::function<void(int strip, int place, TLmShape *chip)> &made);

// Shows a colour on a chip with its label text; the marked chip has a red label and an outline in black
// or white against its colour, the others an outline of their own colour.
void ShowChip(TLmShape *chip, QLabel *label, const RGBQuad &colour, const QString &text, bool marked);

} // namespace wc
