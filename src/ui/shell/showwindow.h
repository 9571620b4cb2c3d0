#pragma once

class QWidget;

namespace wc {

// The command that names a window shows it whole: a minimised window becomes normal, a hidden one is
// shown, and it comes above the windows that cover it and takes the focus. The first time it is shown
// it is centred over its parent; it is always kept inside the screen's available area.
void ShowWhole(QWidget *window);

// Moves a top-level window so that it lies inside the available area of its screen (as far as its size
// allows).
void KeepInsideScreen(QWidget *window);

} // namespace wc
