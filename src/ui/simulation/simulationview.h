#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

namespace wc {

// The image of the simulation window: shows the part of the simulated picture that its size allows,
// from the scroll offset on, and repeats the picture where the view is larger (the picture holds whole
// repeats of the fabric). It paints straight from the picture (nothing is copied), so the largest
// picture scrolls as quickly as a small one.
class TSimulationView : public QWidget
{
public:
    explicit TSimulationView(QWidget *parent);

    // Where the picture comes from; asked at every paint (the picture belongs to the open design).
    std::function<const QImage *()> picture;
    void SetOffset(QPoint offset);
    QPoint Offset() const { return m_offset; }

    std::function<void(QContextMenuEvent *)> onContextMenu;
    std::function<void(QWheelEvent *)> onWheel;
    std::function<void()> onResize;

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPoint m_offset;
};

// A colour swatch that reports a left click.
class TColourSwatch : public QWidget
{
public:
    explicit TColourSwatch(QWidget *parent);

    void SetColour(const QColor &colour);
    QColor Colour() const { return m_colour; }

    std::function<void(QPoint globalPos)> onClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor m_colour;
};

} // namespace wc
