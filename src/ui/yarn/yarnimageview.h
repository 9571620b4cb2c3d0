#pragma once

#include "yarn/yarnfancy.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

class QTimer;

namespace wc {

// The part image of the yarn design window: the yarn picture with the fancy layer over it, shown at a
// rational zoom (zoomIn / zoomOut screen pixels per image pixel) from a scroll position, with an
// optional grid, the selection outlined by running dashes, a guide line of the measure and the block
// that Move and Copy carry. Mouse events are handed on in image coordinates.
//
// It shows the two layers the way the layered canvas composes a bottom layer and a masked layer above
// it; the window only hands it the pictures and asks for image coordinates.
class TYarnPartView : public QWidget
{
    Q_OBJECT
public:
    explicit TYarnPartView(QWidget *parent = nullptr);

    // The pictures shown (not owned; null or empty shows nothing): the bottom layer and the fancy layer.
    void SetPictures(const QImage *base, const FancyLayer *fancy);
    void SetZoom(int zoomIn, int zoomOut);
    int ZoomIn() const { return m_zoomIn; }
    int ZoomOut() const { return m_zoomOut; }
    // Image coordinates of the pixel at the top-left corner, clamped to the picture.
    void SetPosition(QPoint position);
    QPoint Position() const { return m_position; }
    // Image pixels that fit the view at the zoom.
    QSize VisibleImageSize() const;
    QSize ImageSize() const;
    void SetGrid(bool on);
    bool Grid() const { return m_grid; }
    void SetSelection(const QRect &selection);
    const QRect &Selection() const { return m_selection; }
    // A horizontal guide at an image row, or a vertical one at an image column; none hides it.
    void SetGuide(std::optional<int> row, std::optional<int> column);
    // The block carried by Move and Copy, drawn with its top-left at `at` (image coordinates).
    void SetCarriedBlock(const FancyBlock *block, QPoint at);

    // Control point -> image point: x zoomOut / zoomIn + position.
    QPoint ToImage(QPoint control) const;

    std::function<void(QPoint image, QMouseEvent *event)> onPress;
    std::function<void(QPoint image, QMouseEvent *event)> onMove;
    std::function<void(QPoint image, QMouseEvent *event)> onRelease;
    // After the position or the zoom changed.
    std::function<void()> onPositionChange;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The window of the composed picture at image resolution.
    QImage ComposeWindow(const QRect &window) const;
    int ToControl(int imageOffset) const;

    const QImage *m_base = nullptr;
    const FancyLayer *m_fancy = nullptr;
    int m_zoomIn = 1;
    int m_zoomOut = 1;
    QPoint m_position;
    bool m_grid = false;
    QRect m_selection;
    std::optional<int> m_guideRow;
    std::optional<int> m_guideColumn;
    const FancyBlock *m_block = nullptr;
    QPoint m_blockAt;
    int m_outlinePhase = 0;
    QTimer *m_outlineTimer = nullptr;
};

// The full view of the yarn design window: the whole yarn at scale 1 (one pixel a dot), 100 rows high,
// scrolled in dots.
class TYarnFullView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 800;

    explicit TYarnFullView(QWidget *parent = nullptr);
    // The yarn picture and its fancy layer (not owned), drawn `scale` times larger than one pixel a dot.
    void SetPictures(const QImage *base, const FancyLayer *fancy, double scale);
    void SetScroll(int dots);
    int Scroll() const { return m_scroll; }
    // The scroll range: the yarn's length in dots beyond the view.
    int ScrollRange() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage *m_picture = nullptr;
    const FancyLayer *m_fancy = nullptr;
    double m_scale = 1.0;
    int m_scroll = 0;
};

} // namespace wc
