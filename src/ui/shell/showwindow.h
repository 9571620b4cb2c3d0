#pragma once

#include <functional>

class QWidget;

namespace wc {

// The command that names a window shows it whole: a minimised window becomes normal, a hidden one is
// shown, and it comes above the windows that cover it and takes the focus. The first time it is shown
// it is placed by `placeFirst`, or else centred over its parent; it is always kept inside the screen's
// available area.
void ShowWhole(QWidget *window, const std::function<void(QWidget *)> &placeFirst = {});

// The same without the first placement: for windows that place themselves (at a given point, beside
// the mouse).
void ShowInPlace(QWidget *window);

// Moves a top-level window so that it lies inside the available area of its screen (as far as its size
// allows).
void KeepInsideScreen(QWidget *window);

} // namespace wc
