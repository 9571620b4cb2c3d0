#pragma once

#include <QRect>
#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace wc {

// The windows of the program follow one rule: closing a window with its title-bar button only hides
// it, and the command that shows it brings it back whole, with everything it held. A toggling command
// shows and raises a window that is hidden, minimised or covered by another window, and puts it away
// only when it is already visible on top.

// Puts `form` into the main window's client area as a child window named `name` that hides on close.
QMdiSubWindow *AddChildWindow(QMdiArea *area, QWidget *form, const QString &name);

// What a toggling command does with a window that is already visible on top.
enum class ToggleAway { Minimise, Hide };

// Whether a child window is shown, not minimised, and no other shown child window lies over any part
// of it.
bool IsOnTop(const QMdiSubWindow *window);
// Shows a child window whole (a minimised one normal again), raises and activates it.
void ShowChildWindow(QMdiSubWindow *window);
// The toggling command of a child window.
void ToggleChildWindow(QMdiSubWindow *window, ToggleAway away);
// Whether a child window is shown and not minimised (the check mark of its item in the "Window" menu).
bool IsShownNormal(const QMdiSubWindow *window);

// Where a child window goes in a client area so that it does not cover `other` (a shown child window)
// completely: `wanted` unchanged when it leaves part of `other` in view, otherwise `wanted` cut short
// above or beside `other`, whichever keeps more of it.
QRect KeepOtherInView(const QRect &wanted, const QRect &other);

// Tool windows (top-level windows that belong to the main window).
// Where a tool window of `size` (its frame) opens: beside the main window's frame when the available
// area of the screen has room there (right first, then left), otherwise inside `inside` (the main
// window's client area on the screen, below its menu bar) at its right edge; always within
// `available`, made smaller when it does not fit.
QRect PlaceBeside(const QRect &mainFrame, const QRect &inside, const QSize &size, const QRect &available);
// Shows a tool window of the main window `main`: the first time beside the main window (PlaceBeside),
// later where the user left it, moved back into the screen's available area when it lies outside;
// raised and activated.
void ShowToolWindow(QWidget *tool, QWidget *main);
// Whether a tool window is shown, not minimised, and not under another active window of the program
// that overlaps it.
bool IsToolOnTop(const QWidget *tool);
// The toggling command of a tool window: a window visible on top is closed (hidden), any other shown.
void ToggleToolWindow(QWidget *tool, QWidget *main);

// The dialog that saves a picture as a Windows bitmap or a JPEG file. filterText is in the language
// files' form ("Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg"); the dialog starts in the "bmp"
// folder of the data folder when there is one, with the name "Noname1". Returns the chosen path (empty
// when cancelled) and whether the JPEG filter was chosen.
QString AskPictureSavePath(QWidget *parent, const QString &caption, const QString &filterText,
                           const QString &dataFolder, bool *jpeg);

} // namespace wc
