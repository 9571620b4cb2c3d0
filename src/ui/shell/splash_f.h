#pragma once

#include <QSplashScreen>

namespace wc {

// The picture shown while the program starts: "splash.bmp" of the data folder, without a caption
// bar, centred and on top, until the main window's timer closes it.
class TSplashForm : public QSplashScreen
{
    Q_OBJECT
public:
    explicit TSplashForm(const QString &picturePath);

    bool HasPicture() const { return !pixmap().isNull(); }
    // Shows the picture and paints it at once.
    void ShowNow();
};

} // namespace wc
