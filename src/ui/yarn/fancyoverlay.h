#pragma once

#include "yarn/yarnfancy.h"

#include <QPoint>
#include <QRect>
#include <QString>

class QToolButton;
class QWidget;

namespace wc {

class TLmImage;

// Drawings that follow the mouse over a fancy layer shown on a canvas, shared by the yarn design window
// and the repeat window. Both clear the canvas's drawing layer first.
// A dotted rectangle around a rectangle of the picture.
void DrawDottedFrame(TLmImage &view, const QRect &rect);
// A carried block with its top-left at `at`: its painted pixels that are not white, and a dotted frame.
void DrawFancyBlock(TLmImage &view, const FancyBlock &block, QPoint at);

// A text-only tool button of the yarn windows.
QToolButton *YarnToolButton(QWidget *parent, const char *name, const QString &caption, bool checkable = false);

} // namespace wc
