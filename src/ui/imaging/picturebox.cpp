/*
 * `TPictureBox` paints a picture it does not own at an origin. It fills the window colour only
 * where the picture leaves part of the box uncovered, and it forwards mouse events to optional
 * handlers. Without a handler, context menu and wheel events fall back to `QWidget`.
 * `MakeFocusEater` places an input box above the parent, takes focus away from both scroll bars,
 * and attaches a `ScrollArrowKeys` filter. The filter moves focus to that box when the pointer
 * enters a bar and turns arrow keys into single scroll steps.
 */
#include "imaging/picturebox.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

namespace wc {

TPictureBox::TPictureBox(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    // Every paint covers the whole box, either with the fill or with a picture that contains the
    // box, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPictureBox::SetPicture(const QImage *picture)
{
    m_picture = picture;
    if (m_sizeToPicture) {
        // A missing or null picture shrinks the box to 1 × 1.
        const QSize size = picture && !picture->isNull() ? picture->size() : QSize(1, 1);
        if (size != this->size())
            resize(size);
    }
    update();
}

void TPictureBox::SetOrigin(QPoint origin)
{
    if (origin == m_origin)
        return;
    m_origin = origin;
    update();
}

void TPictureBox::SetSizeToPicture(bool on)
{
    m_sizeToPicture = on;
    // Reapplies the sizing rule to the current picture.
    SetPicture(m_picture);
}

void TPictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool shown = m_picture && !m_picture->isNull();
    // Example: origin (-10, -10) with a 300 × 200 picture covers a 290 × 190 box, so no fill is
    // drawn.
    if (!shown || !QRect(m_origin, m_picture->size()).contains(rect()))
        painter.fillRect(rect(), palette().color(QPalette::Window));
    if (shown)
        painter.drawImage(m_origin, *m_picture);
}

void TPictureBox::mousePressEvent(QMouseEvent *event)
{
    if (onPress)
        onPress(event);
}

void TPictureBox::mouseMoveEvent(QMouseEvent *event)
{
    if (onMove)
        onMove(event);
}

void TPictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (onRelease)
        onRelease(event);
}

void TPictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (onDoubleClick)
        onDoubleClick(event);
}

void TPictureBox::contextMenuEvent(QContextMenuEvent *event)
{
    if (onContextMenu)
        onContextMenu(event);
    else
        QWidget::contextMenuEvent(event);
}

void TPictureBox::wheelEvent(QWheelEvent *event)
{
    if (onWheel)
        onWheel(event);
    else
        QWidget::wheelEvent(event);
}

ScrollArrowKeys::ScrollArrowKeys(QLineEdit *focusEater, QScrollBar *horizontal, QScrollBar *vertical)
    : QObject(focusEater), m_focusEater(focusEater), m_horizontal(horizontal), m_vertical(vertical)
{
    for (QObject *watched : std::initializer_list<QObject *> {focusEater, horizontal, vertical})
        watched->installEventFilter(this);
}

bool ScrollArrowKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Entering either bar moves the keyboard focus to the box, so arrow keys pressed next reach
    // this filter.
    if ((watched == m_horizontal || watched == m_vertical) && event->type() == QEvent::Enter)
        m_focusEater->setFocus();
    // Only key presses on the box are handled; every other event passes on.
    if (watched != m_focusEater || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    QScrollBar *bar = nullptr;
    int step = 0;
    switch (key) {
    case Qt::Key_Left:
        bar = m_horizontal, step = -1;
        break;
    case Qt::Key_Right:
        bar = m_horizontal, step = 1;
        break;
    case Qt::Key_Up:
        bar = m_vertical, step = -1;
        break;
    case Qt::Key_Down:
        bar = m_vertical, step = 1;
        break;
    default:
        return false;
    }
    if (bar->isEnabled())
        bar->setValue(bar->value() + step);
    // The arrow key is consumed even when the bar is disabled, so it never reaches the box.
    return true;
}

QLineEdit *MakeFocusEater(QWidget *parent, QScrollBar *horizontal, QScrollBar *vertical)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("focusEater"));
    // Placed above the parent's top edge, so it is out of sight but can still hold focus.
    box->setGeometry(0, -30, 20, 20);
    for (QScrollBar *bar : {horizontal, vertical})
        bar->setFocusPolicy(Qt::NoFocus);
    new ScrollArrowKeys(box, horizontal, vertical);
    return box;
}

} // namespace wc
