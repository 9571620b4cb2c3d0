/*
 * Splash screen with the given picture, frameless and always on top. ShowNow centres it on the
 * primary screen's available area and paints it at once.
 */
#include "shell/splash_f.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace wc {

TSplashForm::TSplashForm(const QString &picturePath)
    : QSplashScreen(QPixmap(picturePath), Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Splash"));
}

void TSplashForm::ShowNow()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    repaint();
    // Runs pending events so the painted picture reaches the screen before startup goes on.
    QApplication::processEvents();
}

} // namespace wc
