#include "colour/palettelink.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace wc {

NameQuestion DialogNameQuestion()
{
    return [](QWidget *parent, const QString &title, const QString &prompt,
              const QString &initial) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, initial, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    };
}

PathQuestion DialogPathQuestion()
{
    return [](QWidget *parent, const QString &title, const QString &start, const QString &filter,
              bool save) -> std::optional<QString> {
        const QString path = save ? QFileDialog::getSaveFileName(parent, title, start, filter)
                                  : QFileDialog::getOpenFileName(parent, title, start, filter);
        if (path.isEmpty())
            return std::nullopt;
        return path;
    };
}

void ShowWindowWhole(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        const QRect frame = window->frameGeometry();
        const int x = std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() - frame.width() + 1));
        const int y = std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1));
        if (x != frame.x() || y != frame.y())
            window->move(window->pos() + QPoint(x - frame.x(), y - frame.y()));
    }
    window->raise();
    window->activateWindow();
}

} // namespace wc
