/*
 * Helpers that show top-level windows fully. KeepInsideScreen shifts a window so its frame fits
 * the available area of its screen. ShowWhole centres a window over its parent's top-level window
 * on the first showing only. It then restores or shows the window, keeps it on screen, and raises
 * and activates it.
 */
#include "shell/showwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace wc {

namespace {

// Dynamic property that marks a window as placed once, so later calls never centre it again.
constexpr const char *kPlacedProperty = "wcPlacedOnce";

} // namespace

void KeepInsideScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    // Example: for an area from 0 to 1919 and a frame 400 wide at x 1700, the largest x is 1520,
    // so the window moves 180 pixels left. A frame wider than the area is pinned to the left edge.
    const int x = std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() - frame.width() + 1));
    const int y = std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1));
    if (x != frame.x() || y != frame.y())
        window->move(window->pos() + QPoint(x - frame.x(), y - frame.y()));
}

void ShowWhole(QWidget *window)
{
    if (!window)
        return;
    if (!window->property(kPlacedProperty).toBool()) {
        window->setProperty(kPlacedProperty, true);
        if (QWidget *parent = window->parentWidget()) {
            const QRect over = parent->window()->frameGeometry();
            window->adjustSize();
            window->move(over.center() - QPoint(window->width() / 2, window->height() / 2));
        }
    }
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    KeepInsideScreen(window);
    window->raise();
    window->activateWindow();
}

} // namespace wc
