#pragma once

#include <QImage>
#include <QObject>
#include <QWidget>

#include <functional>

class QLineEdit;
class QScrollBar;

namespace wc {

// A plain picture control: paints a picture (owned by the window) at its origin and hands the mouse
// to the window. The design view, the image viewer and the capture window show their pictures in one.
class TPictureBox : public QWidget
{
public:
    explicit TPictureBox(QWidget *parent);

    // The picture to paint; null or a null picture leaves the box in the window colour.
    void SetPicture(const QImage *picture);
    // Where the picture's top-left corner lies in the box (negative while scrolled).
    void SetOrigin(QPoint origin);
    QPoint Origin() const { return m_origin; }
    // With true the box takes the size of its picture (for a scroll area around it).
    void SetSizeToPicture(bool on);

    // Mouse events in box coordinates; without a wheel handler the wheel goes to the parent.
    std::function<void(QMouseEvent *)> onPress, onMove, onRelease, onDoubleClick;
    std::function<void(QContextMenuEvent *)> onContextMenu;
    std::function<void(QWheelEvent *)> onWheel;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    const QImage *m_picture = nullptr;
    QPoint m_origin;
    bool m_sizeToPicture = false;
};

// The arrow keys of a picture window with scroll bars: a hidden box (placed outside the window) takes
// the focus whenever the pointer enters a scroll bar, and there Left/Up move the horizontal/vertical
// bar one step back and Right/Down one step on, when that bar is enabled.
class ScrollArrowKeys : public QObject
{
public:
    ScrollArrowKeys(QLineEdit *focusEater, QScrollBar *horizontal, QScrollBar *vertical);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_focusEater;
    QScrollBar *m_horizontal;
    QScrollBar *m_vertical;
};

// Makes the hidden box of ScrollArrowKeys: named "focusEater", above the parent's top edge.
QLineEdit *MakeFocusEater(QWidget *parent, QScrollBar *horizontal, QScrollBar *vertical);

} // namespace wc
