#pragma once

#include "imaging/lmgraphiccontrol.h"
#include "imaging/shapegeometry.h"

namespace wc {

// A colour chip: one figure drawn with `Pen` and filled with `Brush` (rectangle, square, rounded
// rectangle or square, ellipse, circle, or a swatch cut with pinking shears). The colour library
// windows show every library colour as a scissors chip; set the colour with
// `SetBrush(QBrush(colour))`. 65 × 65 pixels after construction; outside the figure the window behind
// shows.
class TLmShape : public TLmChipControl
{
    Q_OBJECT

public:
    explicit TLmShape(QWidget *parent = nullptr);

    // The figure; repaints when it changes.
    TLmShapeType Shape() const { return m_shape; }
    void SetShape(TLmShapeType shape);

    // The tooth size of the scissors figure in pixels: 3 at first; only 4 .. 14 are taken afterwards
    // (others are ignored).
    int SciSize() const { return m_sciSize; }
    void SetSciSize(int size);

    QSize sizeHint() const override { return {65, 65}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TLmShapeType m_shape = TLmShapeType::lmstRectangle;
    int m_sciSize = 3;
};

} // namespace wc
