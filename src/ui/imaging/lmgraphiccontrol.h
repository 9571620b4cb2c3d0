#pragma once

#include <QBrush>
#include <QPen>
#include <QWidget>

class QDragMoveEvent;
class QDropEvent;

namespace wc {

// What the painted controls of the imaging library (the image views and the colour chips) share:
// click, double click and mouse signals, dragging the control's colour to other controls, accepting
// drops, and a hint shown when the pointer rests on the control. Mouse moves are reported with and
// without a button held.
class TLmGraphicControl : public QWidget
{
    Q_OBJECT

public:
    // dmManual: a drag starts only through `BeginDrag`; dmAutomatic: pressing the left button and
    // moving the mouse starts one.
    enum class TDragMode { dmManual, dmAutomatic };

    explicit TLmGraphicControl(QWidget *parent = nullptr);

    TDragMode DragMode() const { return m_dragMode; }
    void SetDragMode(TDragMode mode) { m_dragMode = mode; }
    // The pointer shape over the control while a drag runs.
    Qt::CursorShape DragCursor() const { return m_dragCursor; }
    void SetDragCursor(Qt::CursorShape cursor) { m_dragCursor = cursor; }
    // Drags the control (its colour, `DragColor`, as colour data of the drag); returns when it is
    // dropped or cancelled. `OnStartDrag` comes first, `OnEndDrag` last.
    void BeginDrag();

    // The hint text and whether it shows. With ParentShowHint set (the default) the hint shows;
    // setting ShowHint clears ParentShowHint.
    QString Hint() const { return m_hint; }
    void SetHint(const QString &hint);
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool show);
    bool ParentShowHint() const { return m_parentShowHint; }
    void SetParentShowHint(bool parentShowHint);

Q_SIGNALS:
    void OnClick();
    void OnDblClick();
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point);
    void OnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint point);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point);
    void OnStartDrag();
    void OnEndDrag(bool dropped);
    // Something is dragged over the control: a handler that takes it calls event->acceptProposedAction().
    void OnDragOver(QDragMoveEvent *event);
    // It was dropped here.
    void OnDragDrop(QDropEvent *event);

protected:
    // The colour a drag of this control carries; none in the base.
    virtual QColor DragColor() const { return {}; }
    // The point the mouse signals hand over for an event: the control point in the base.
    virtual QPoint MousePoint(const QMouseEvent *event) const;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void ApplyHint();

    TDragMode m_dragMode = TDragMode::dmManual;
    Qt::CursorShape m_dragCursor = Qt::DragCopyCursor;
    QString m_hint;
    bool m_showHint = false;
    bool m_parentShowHint = true;
    bool m_pressed = false;
    QPoint m_pressPoint;
};

// A graphic control painted with an outline pen and a fill brush (the colour chips). A drag of it
// carries the fill colour.
class TLmChipControl : public TLmGraphicControl
{
    Q_OBJECT

public:
    explicit TLmChipControl(QWidget *parent = nullptr);

    // The outline (black, 1 pixel, unless set) and the fill (white, solid, unless set). Setting copies
    // and repaints.
    QPen Pen() const { return m_pen; }
    void SetPen(const QPen &pen);
    QBrush Brush() const { return m_brush; }
    void SetBrush(const QBrush &brush);

protected:
    QColor DragColor() const override { return m_brush.color(); }

private:
    QPen m_pen {Qt::black, 1};
    QBrush m_brush {Qt::white};
};

} // namespace wc
