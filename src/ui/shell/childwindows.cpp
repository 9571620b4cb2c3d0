/*
 * Helpers for showing, hiding and placing two kinds of window: child windows inside the main
 * window's multiple-document area, and free tool windows placed beside the main window.
 * AddChildWindow sets a child window up so that closing it only hides it. The toggle functions
 * show a window that is hidden, minimised or covered, and otherwise put it away, asking IsOnTop or
 * IsToolOnTop to decide. Placement works on screen rectangles: PlaceBeside chooses a spot right
 * of, left of or over the main window, and KeepOtherInView shrinks a wanted area so another
 * rectangle stays uncovered. AskPictureSavePath is a save dialog for bitmap or JPEG pictures.
 */
#include "shell/childwindows.h"

#include "shell/filenames.h"
#include "shell/showwindow.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <algorithm>

namespace wc {

namespace {

// Hides a child window instead of closing it: the form inside keeps its place and its contents.
class HideOnClose : public QObject
{
public:
    using QObject::QObject;

protected:
    // Only a close of a QMdiSubWindow becomes a hide. Ignoring the event and returning true stops
    // Qt from closing the window; every other event passes on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            if (auto *window = qobject_cast<QMdiSubWindow *>(watched)) {
                window->hide();
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

QRect AvailableArea(const QWidget *window)
{
    // Falls back to the primary screen, and to a fixed 1024x768 area when there is no screen at
    // all.
    const QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The frame a window has (or, before its first show, the frame the main window has).
QMargins FrameMargins(const QWidget *window, const QWidget *main)
{
    // Before a window's first show its frame equals its geometry, so the main window's frame
    // stands in; without a main window the window's own margins are used.
    const QWidget *framed = window->frameGeometry() != window->geometry() || !main ? window : main;
    const QRect frame = framed->frameGeometry();
    const QRect client = framed->geometry();
    // The margins are returned in the order left, top, right, bottom.
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// The main window's client area on the screen: its multiple-document area when it has one.
QRect ClientOnScreen(const QWidget *main)
{
    const QWidget *client = main->findChild<QMdiArea *>();
    if (!client)
        client = main;
    // The top-left corner is mapped to global coordinates so the result compares with screen
    // areas.
    return QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
}

// `frame` moved into `available` as far as it fits (its top-left corner stays inside).
QRect Inside(QRect frame, const QRect &available)
{
    // available.right() + 1 - width is the leftmost start that keeps the right edge inside. The
    // outer max wins when the frame is wider than the area, keeping the left edge visible. For
    // example, with an area of 0..999, a width of 300 and a left of 800, the left becomes 700.
    frame.moveLeft(std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width())));
    frame.moveTop(std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height())));
    return frame;
}

int Area(const QRect &r)
{
    // Empty or inverted rectangles count as 0, so KeepOtherInView never prefers them.
    return r.width() > 0 && r.height() > 0 ? r.width() * r.height() : 0;
}

} // namespace

QMdiSubWindow *AddChildWindow(QMdiArea *area, QWidget *form, const QString &name)
{
    QMdiSubWindow *window = area->addSubWindow(form);
    window->setObjectName(name);
    window->setWindowTitle(form->windowTitle());
    // With delete-on-close off, the form survives while the window is hidden.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // The filter is a child of the window and is deleted with it.
    window->installEventFilter(new HideOnClose(window));
    return window;
}

bool IsShownNormal(const QMdiSubWindow *window)
{
    return window && !window->isHidden() && !window->isMinimized();
}

bool IsOnTop(const QMdiSubWindow *window)
{
    if (!IsShownNormal(window))
        return false;
    QMdiArea *area = window->mdiArea();
    if (!area)
        return true;
    // Qt lists the stacking order bottom-most first, so the windows after index lie above this
    // one.
    const QList<QMdiSubWindow *> order = area->subWindowList(QMdiArea::StackingOrder);
    const qsizetype index = order.indexOf(const_cast<QMdiSubWindow *>(window));
    for (qsizetype i = index + 1; i < order.size(); ++i) {
        const QMdiSubWindow *above = order[i];
        // Any shown window above that overlaps counts as covering.
        if (IsShownNormal(above) && above->geometry().intersects(window->geometry()))
            return false;
    }
    return true;
}

void ShowChildWindow(QMdiSubWindow *window)
{
    if (!window)
        return;
    // Whatever closed the form inside, it comes back with the window.
    if (QWidget *form = window->widget(); form && form->isHidden())
        form->show();
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    if (QMdiArea *area = window->mdiArea())
        area->setActiveSubWindow(window);
}

void ToggleChildWindow(QMdiSubWindow *window, ToggleAway away)
{
    if (!window)
        return;
    // A window that is hidden, minimised or covered is brought forward; only a window already on
    // top is put away.
    if (!IsOnTop(window)) {
        ShowChildWindow(window);
        return;
    }
    if (away == ToggleAway::Minimise)
        window->showMinimized();
    else
        window->hide();
}

QRect KeepOtherInView(const QRect &wanted, const QRect &other)
{
    // The result is unchanged when the other rectangle is empty or not wholly inside.
    if (other.isEmpty() || !wanted.contains(other))
        return wanted;
    // These are the strips above, below, left of and right of the other rectangle.
    const QRect choices[] = {
        QRect(QPoint(wanted.left(), wanted.top()), QPoint(wanted.right(), other.top() - 1)),
        QRect(QPoint(wanted.left(), other.bottom() + 1), QPoint(wanted.right(), wanted.bottom())),
        QRect(QPoint(wanted.left(), wanted.top()), QPoint(other.left() - 1, wanted.bottom())),
        QRect(QPoint(other.right() + 1, wanted.top()), QPoint(wanted.right(), wanted.bottom())),
    };
    // Takes the largest strip. With wanted 0..99 by 0..99 and other in rows 20..39, the strip
    // above has area 2000 and the strip below has 6000, so the strip below wins.
    const QRect *best = std::max_element(std::begin(choices), std::end(choices),
                                         [](const QRect &a, const QRect &b) { return Area(a) < Area(b); });
    if (Area(*best) > 0)
        return *best;
    // The other window fills the whole place: take its upper half only.
    return QRect(wanted.topLeft(), QSize(wanted.width(), std::max(1, wanted.height() / 2)));
}

QRect PlaceBeside(const QRect &mainFrame, const QRect &inside, const QSize &size, const QRect &available)
{
    // The size is clipped to the screen area first.
    const QSize fitting = size.boundedTo(available.size());
    // The window's top is aligned with the client area's top, but pulled up so its bottom stays on
    // screen.
    const int top = std::max(available.top(), std::min(inside.top(), available.bottom() + 1 - fitting.height()));
    // The right side is tried first, then the left.
    if (mainFrame.right() + fitting.width() <= available.right())
        return QRect(QPoint(mainFrame.right() + 1, top), fitting);
    if (mainFrame.left() - fitting.width() >= available.left())
        return QRect(QPoint(mainFrame.left() - fitting.width(), top), fitting);
    // No room beside it: over the main window's client area, at its right edge, below the menu bar.
    QRect area = inside.intersected(available);
    // A client area that is tiny or off the screen is replaced by the whole available area.
    if (area.width() < 100 || area.height() < 100)
        area = available;
    // Only the height is limited, to the area's height but never below 100; the width stays.
    const QSize within = fitting.boundedTo(QSize(fitting.width(), std::max(area.height(), 100)));
    return Inside(QRect(QPoint(area.right() + 1 - within.width(), area.top()), within), available);
}

void ShowToolWindow(QWidget *tool, QWidget *main)
{
    // The placement runs in the callback given to ShowWhole; without a main window the tool keeps
    // its position.
    ShowWhole(tool, [main](QWidget *window) {
        if (!main)
            return;
        const QMargins margins = FrameMargins(window, main);
        // The margins are added because PlaceBeside works on frames; they are removed again for
        // the resize, which never goes below the minimum size.
        const QSize frame = window->size().grownBy(margins);
        const QRect placed = PlaceBeside(main->frameGeometry(), ClientOnScreen(main), frame, AvailableArea(main));
        window->resize(placed.size().shrunkBy(margins).expandedTo(window->minimumSize()));
        window->move(placed.topLeft());
    });
}

bool IsToolOnTop(const QWidget *tool)
{
    if (!tool || tool->isHidden() || tool->isMinimized())
        return false;
    const QWidget *active = QApplication::activeWindow();
    // The tool counts as on top when nothing is active, when it is active itself, when its parent
    // is active, or when the active window is its child.
    if (!active || active == tool || active == tool->parentWidget() || active->parentWidget() == tool)
        return true;
    // Otherwise the tool is on top unless it overlaps the active window.
    return !active->frameGeometry().intersects(tool->frameGeometry());
}

void ToggleToolWindow(QWidget *tool, QWidget *main)
{
    if (IsToolOnTop(tool))
        tool->close();
    else
        ShowToolWindow(tool, main);
}

QString AskPictureSavePath(QWidget *parent, const QString &caption, const QString &filterText,
                           const QString &dataFolder, bool *jpeg)
{
    // The filter text splits on ";;", and the second filter is the JPEG choice.
    const QStringList filters = DialogFilter(filterText).split(QStringLiteral(";;"));
    QDir folder(dataFolder);
    // The dialog starts in the "bmp" subfolder when it exists.
    if (folder.exists(QStringLiteral("bmp")))
        folder.cd(QStringLiteral("bmp"));
    QFileDialog dialog(parent, caption, folder.filePath(QStringLiteral("Noname1")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    // On cancel the result is an empty string, and *jpeg is left untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    *jpeg = filters.size() > 1 && dialog.selectedNameFilter() == filters[1];
    QString path = dialog.selectedFiles().first();
    // The default suffix appends .bmp even under the JPEG filter, so ".bmp" is swapped for ".jpg":
    // "x.bmp" becomes "x.jpg".
    if (*jpeg && QFileInfo(path).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0) {
        path.chop(3);
        path += QStringLiteral("jpg");
    }
    return path;
}

} // namespace wc
